#pragma once

// The program's start: hands its files to a running Brellum when there is
// one, otherwise builds the file types, the application object and the
// menu bar, registers the commands and runs the event loop, which opens
// with the application's Opening and then the launch's documents or a new
// window. Returns the program's exit code.
//
// `afterFirstWindow`, when given, runs on the event loop once the launch's
// windows are up.
#include <functional>

class Main;
class SingleInstance;

// What a later start hands over reaches the application: its files as
// documents opened, a reopen request as the desktop's reopen event, which,
// left unhandled while windows are open, brings the front window (restored
// when minimised) forward.
void connectSingleInstance(SingleInstance &instance, Main &application);

int runApplication(int argc, char *argv[], std::function<void()> afterFirstWindow = {});
