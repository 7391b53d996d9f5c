// The menu's item commands: the Windows command-line splitter, UnquoteFirst,
// FileTitle and how an item text is classified and planned. Nothing is started.
#include "FuzzSupport.h"

#include "menu/Commands.h"
#include "platform/ProcessStarter.h"

#include <QRegularExpression>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString line = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));

    const QStringList args = platform::splitCommandLine(line);
    FUZZ_CHECK(line.isEmpty() == args.isEmpty());
    if (!line.contains(u'"') && !line.contains(u'\\') && !line.isEmpty()) {
        // Without quotes and backslashes, blanks alone separate the arguments.
        QStringList expected = line.split(QRegularExpression(QStringLiteral("[ \\t]+")));
        if (expected.size() > 1 && expected.back().isEmpty())
            expected.removeLast();
        FUZZ_CHECK(args == expected);
    }

    const QString first = discora::UnquoteFirst(line);
    FUZZ_CHECK(first.size() <= line.size());
    const QString title = discora::FileTitle(line);
    FUZZ_CHECK(!title.contains(u'/') && !title.contains(u'\\') && !title.contains(u':'));

    int album = 0;
    const discora::ItemAction action = discora::classifyItem(line, true);
    if (action.kind == discora::ItemKind::Album)
        FUZZ_CHECK(discora::IsAlbumRef(line, album) && album == action.album && album >= 0);
    // Planning looks at the file system but starts nothing.
    const discora::CommandPlan plan = discora::planCommand(QStringLiteral("Glimpo"), line);
    FUZZ_CHECK(!plan.workingFolder.isEmpty());
    return 0;
}
