#pragma once

#include <QObject>

#include <functional>

// Every test program runs all the test classes registered in it, one after
// the other, in a QApplication with the en_US locale as the default and a
// private configuration folder. Register a class in its .cpp with
//   BRELLUM_TEST(MyTest)
// Set BRELLUM_TEST_CLASS=MyTest to run one class only.
namespace TestRegistry {
int add(const char *name, std::function<QObject *()> factory);
}

#define BRELLUM_TEST(Class)                                                                  \
    [[maybe_unused]] static const int brellumTestRegistered_##Class =                        \
        TestRegistry::add(#Class, []() -> QObject * { return new Class; });
