// The program's start: the application object with its settings and libraries, the player of the
// desktop's event sounds, the one document, the main window, and the part document named on the
// command line.
#pragma once

// Runs the program until its main window closes; the process exit code.
int RunMirvex(int& argc, char** argv);
