#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

class Main;

// A fresh application object for one test: its own configuration folder
// (so the preferences file is the test's own), a clean review state, the
// shared menu bar and the application's command handlers. Destroying the
// fixture closes every window the test left open and then the application
// object.
class AppFixture
{
public:
    AppFixture();
    ~AppFixture();
    AppFixture(const AppFixture &) = delete;
    AppFixture &operator=(const AppFixture &) = delete;

    Main &app() const { return *m_app; }

    // The folder the program takes for the user's configuration folder.
    QString configRoot() const;
    // Orvanto/Brellum/Preferences under it.
    QString preferencesFile() const;

    // Runs the application's Opening, as start-up does.
    void open();

private:
    QTemporaryDir m_dir;
    QByteArray m_previousConfigHome;
    std::unique_ptr<Main> m_app;
};
