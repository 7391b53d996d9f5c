// The installer's source paths as "Tarvik.ini" gives them, and the launcher's name
// made from its title.
#include "FuzzSupport.h"

#include "installer/Main.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    (void)tarvik::SourcePresent(path);
    const QString prompt = tarvik::DiskPromptName(path);
    FUZZ_CHECK(prompt.size() <= path.size());
    const QString launcher = tarvik::launcherFileName(path);
    FUZZ_CHECK(!launcher.contains(u'/'));
    FUZZ_CHECK(!launcher.startsWith(u'.'));
    return 0;
}
