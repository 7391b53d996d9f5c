/*
 * Creates the QApplication before runProgram(), whose result becomes the exit code.
 */
#include "colours/Main.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return tintora::runProgram();
}
