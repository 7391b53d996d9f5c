/*
 * Prepares the runtime before QApplication exists and the program afterwards, then returns
 * runProgram's exit code.
 */
#include "colours/Main.h"
#include "colours/Pictures.h"
#include "platform/ProgramStart.h"

#include <QApplication>

int main(int argc, char **argv)
{
    platform::prepareRuntime();
    QApplication app(argc, argv);
    platform::prepareProgram(tintora::programIcon());
    return tintora::runProgram();
}
