// The installer's source paths as "Tarvik.ini" gives them, and the folder's and the
// launcher's names made from its title.
#include "FuzzSupport.h"

#include "installer/Main.h"
#include "platform/FileCopy.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The same text serves as a source path and as a title.
    const QString path = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    (void)tarvik::SourcePresent(path);
    const QString prompt = tarvik::DiskPromptName(path);
    FUZZ_CHECK(prompt.size() <= path.size());
    const QString launcher = tarvik::launcherFileName(path);
    FUZZ_CHECK(!launcher.contains(u'/'));
    // A leading dot would hide the launcher; this also rules out the names "." and "..".
    FUZZ_CHECK(!launcher.startsWith(u'.'));
    const QString folder = tarvik::installFolderName(path);
    FUZZ_CHECK(!folder.isEmpty() && !folder.contains(u'/') && !folder.startsWith(u'.'));
    const platform::CopySource source = platform::parseCopySource(path);
    // Splitting off a pattern may lose no character, so the separator has to stay in one of the
    // two halves. Paths without a pattern are exempt.
    FUZZ_CHECK(source.folder.size() + source.pattern.size() == path.size() || !source.isPattern());
    return 0;
}
