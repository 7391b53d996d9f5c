// The viewer's arguments: NUL bytes separate the arguments of one run.
#include "FuzzSupport.h"

#include "viewer/CommandLine.h"

#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzz::bytes(data, size);
    QStringList arguments;
    // Splitting empty input still yields one empty part, so the list has at least one argument.
    for (const QByteArray &part : input.split('\0'))
        arguments.append(QString::fromLocal8Bit(part));

    const glimpo::ViewerArguments parsed = glimpo::parseArguments(arguments);
    qsizetype options = 0;
    for (const QString &a : arguments)
        if (a == QLatin1String("-center") || a == QLatin1String("-back") || a == QLatin1String("-noclose"))
            ++options;
    const qsizetype empty = arguments.count(QString());
    // Each argument must count once, as a file, an option or an empty one: "-back", "a.jpg" and ""
    // give 1 + 1 + 1 = 3.
    FUZZ_CHECK(parsed.files.size() + options + empty == arguments.size());
    FUZZ_CHECK(glimpo::hasNoArguments(arguments) == (empty == arguments.size()));
    return 0;
}
