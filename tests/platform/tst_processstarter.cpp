/*
 * Tests the way from a Windows-style command line to a running program: splitting the line,
 * finding the program on a case-sensitive disk, choosing an interpreter or loader for files that
 * cannot be executed directly, and starting the result in a working folder. initTestCase lays out
 * scripts and patched ELF programs in a temporary folder and makes its cur folder current, which
 * the later tables rely on. Started programs leave their folder and arguments in one shared record
 * file; tests delete it before a start and look for it afterwards.
 */
#include "platform/ProcessStarter.h"
#include "tests/support/ProcessRecorder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <elf.h>
#include <sys/stat.h>

#include <cstring>
#include <optional>

namespace {

// Returns false when the file cannot be opened, fully written or given its permissions. The text
// may be binary, as patchedElf uses it.
bool writeScript(const QString &path, const QByteArray &text, bool executable = true)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
        return false;
    // Linux refuses to execute a file that is still open for writing (ETXTBSY), and closing also
    // flushes the text.
    f.close();
    QFile::Permissions p = QFile::ReadOwner | QFile::WriteOwner;
    if (executable)
        p |= QFile::ExeOwner;
    return f.setPermissions(p);
}

// A program that records its working folder and arguments, NUL-separated, into
// record; written to a temporary name first so a reader never sees half of it.
QByteArray recorderScript(const QString &record)
{
    // The path goes into the script between single quotes, so it must not hold one itself. Each
    // item ends in a newline, which is where readRecord splits.
    const QByteArray r = QFile::encodeName(record);
    return "#!/bin/sh\n"
           "{ pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '" + r + ".part'\n"
           "mv '" + r + ".part' '" + r + "'\n";
}

// A copy of the ELF program source at path with its PT_INTERP naming interpreter
// (no longer than the one it names) and, when machine is given, its e_machine changed.
bool patchedElf(const QString &source, const QString &path, const QByteArray &interpreter, bool executable,
                std::optional<quint16> machine = {})
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QByteArray elf = in.readAll();
    if (elf.size() < qsizetype(sizeof(Elf64_Ehdr)))
        return false;
    auto *eh = reinterpret_cast<Elf64_Ehdr *>(elf.data());
    if (machine)
        eh->e_machine = *machine;
    bool found = false;
    for (unsigned i = 0; i < eh->e_phnum; ++i) {
        const auto *ph = reinterpret_cast<const Elf64_Phdr *>(elf.constData() + eh->e_phoff + i * sizeof(Elf64_Phdr));
        // p_filesz counts the closing NUL, so the new name must be at least one byte shorter than
        // the entry. With an entry of 28 bytes, /no/such/ld.so takes 14 and is followed by 14
        // NULs.
        if (ph->p_type != PT_INTERP || qsizetype(ph->p_filesz) <= interpreter.size())
            continue;
        // The replacement is exactly as long as the old entry, so the file offsets in the headers
        // stay right.
        elf.replace(qsizetype(ph->p_offset), qsizetype(ph->p_filesz),
                    interpreter + QByteArray(qsizetype(ph->p_filesz) - interpreter.size(), '\0'));
        found = true;
    }
    return found && writeScript(path, elf, executable);
}

// The headers of a 32-bit x86 program that names interpreter, and nothing to run.
QByteArray elf32Program(const QByteArray &interpreter)
{
    Elf32_Ehdr eh = {};
    std::memcpy(eh.e_ident, ELFMAG, SELFMAG);
    eh.e_ident[EI_CLASS] = ELFCLASS32;
    eh.e_ident[EI_DATA] = ELFDATA2LSB;
    eh.e_ident[EI_VERSION] = EV_CURRENT;
    eh.e_type = ET_EXEC;
    eh.e_machine = EM_386;
    eh.e_version = EV_CURRENT;
    // The program header follows the 52-byte ELF header directly, and the interpreter's name
    // follows that 32-byte entry, at offset 84.
    eh.e_phoff = sizeof eh;
    eh.e_ehsize = sizeof eh;
    eh.e_phentsize = sizeof(Elf32_Phdr);
    eh.e_phnum = 1;
    Elf32_Phdr ph = {};
    ph.p_type = PT_INTERP;
    ph.p_offset = sizeof eh + sizeof ph;
    // The size includes the closing NUL: 23 for the 22 characters of /no/such/ld-linux.so.2.
    ph.p_filesz = Elf32_Word(interpreter.size() + 1);
    return QByteArray(reinterpret_cast<const char *>(&eh), sizeof eh)
        + QByteArray(reinterpret_cast<const char *>(&ph), sizeof ph) + interpreter + '\0';
}

} // namespace

// Qt Test runs initTestCase first and a test's _data function just before that test, so the tables
// may use m_dir and names relative to cur.
class TestProcessStarter : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void splitCommandLine_data();
    void splitCommandLine();
    void findProgram_data();
    void findProgram();

    void mayExecute_data();
    void mayExecute();
    void startThrough_data();
    void startThrough();
    void startsWithArgumentsInFolder_data();
    void startsWithArgumentsInFolder();
    void failedStartsReportFailure_data();
    void failedStartsReportFailure();
    void recorderTakesStartsInstead();

private:
    QStringList readRecord();

    QTemporaryDir m_dir;
    // Restored in cleanupTestCase, so that the process no longer stands in the temporary folder
    // when m_dir removes it.
    QString m_previousCurrent;
    // The machine's loader without its executable bit, at a path short enough to patch
    // into a program: a kernel refuses to exec a program that names it (EACCES).
    QTemporaryFile m_loaderCopy{QStringLiteral("/tmp/ld-XXXXXX")};
};

void TestProcessStarter::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_previousCurrent = QDir::currentPath();
    QDir root(m_dir.path());
    // cur becomes the current folder, own plays the program's own folder, and pathA and pathB make
    // up the PATH that findProgram gets.
    for (const char *folder : {"cur/sub", "own", "pathA", "pathB", "work folder"})
        QVERIFY(root.mkpath(QString::fromLatin1(folder)));
    const QByteArray noop = "#!/bin/sh\nexit 0\n";
    QVERIFY(writeScript(root.filePath("cur/sub/tool"), noop));
    QVERIFY(writeScript(root.filePath("own/owned"), noop, false));
    QVERIFY(writeScript(root.filePath("own/both"), noop));
    // Both kept.exe and kept exist, so a lookup that drops .exe too early would return the wrong
    // one.
    QVERIFY(writeScript(root.filePath("own/kept.exe"), noop));
    QVERIFY(writeScript(root.filePath("own/kept"), noop));
    QVERIFY(writeScript(root.filePath("pathA/both"), noop));
    QVERIFY(writeScript(root.filePath("pathA/onpath"), noop));
    QVERIFY(writeScript(root.filePath("pathB/noexec"), noop, false));

    // The record's path is absolute, so the script writes to the same place whatever working
    // folder it is started in.
    QVERIFY(writeScript(root.filePath("cur/sub/rec.sh"), recorderScript(root.filePath("record"))));
    // As a stick without executable bits holds them: a script, and a program (a
    // shell) that runs the recorder.
    QVERIFY(writeScript(root.filePath("cur/sub/bare.sh"), recorderScript(root.filePath("record")), false));
    QFile shell(QStringLiteral("/bin/sh"));
    QVERIFY(shell.open(QIODevice::ReadOnly));
    QVERIFY(writeScript(root.filePath("cur/sub/bare-elf"), shell.readAll(), false));
    // Programs without the bit whose loader is missing: one of this process's kind,
    // one for another machine, one of the other class (32-bit).
    QVERIFY(patchedElf("/bin/sh", root.filePath("cur/sub/lost-loader"), "/no/such/ld.so", false));
    QVERIFY(patchedElf("/bin/sh", root.filePath("cur/sub/other-machine"), "/no/such/ld.so", false,
                       quint16(EM_S390)));
    QVERIFY(writeScript(root.filePath("cur/sub/elf32"), elf32Program("/no/such/ld-linux.so.2"), false));
    // A program with its bit whose loader the kernel will not run, as a FUSE mount
    // without default_permissions refuses what it said was executable.
    QVERIFY(m_loaderCopy.open());
    {
        // Asking the starter for the loader of a /bin/sh copy avoids a fixed path, which differs
        // between machines. The size is checked before front() is used.
        const QStringList through = platform::startThroughRefused(root.filePath("cur/sub/bare-elf"));
        QCOMPARE(through.size(), 1);
        QFile machineLoader(through.front());
        QVERIFY(machineLoader.open(QIODevice::ReadOnly));
        QVERIFY(m_loaderCopy.write(machineLoader.readAll()) > 0);
        // Closing flushes the copy but keeps the file, which lives until m_loaderCopy is
        // destroyed. QTemporaryFile creates it for the owner to read and write only, hence without
        // an executable bit.
        m_loaderCopy.close();
    }
    // Must come after the loader copy is made, since it takes that file's name. The program keeps
    // its own executable bit, so only the exec itself reveals the refusal.
    QVERIFY(patchedElf("/bin/sh", root.filePath("cur/sub/refused-elf"), QFile::encodeName(m_loaderCopy.fileName()),
                       true));
    QVERIFY(writeScript(root.filePath("cur/badinterp"), "#!/no/such/interpreter\n"));
    QVERIFY(writeScript(root.filePath("cur/plain.txt"), "just text\n", false));
    // Executable yet in no known format, so exec fails with ENOEXEC; a starter that fell back to a
    // shell would run it and hide the failure.
    QVERIFY(writeScript(root.filePath("cur/textexec"), "just text, no interpreter line\n"));
    QVERIFY(root.mkpath("cur/pics"));
    QVERIFY(writeScript(root.filePath("cur/pics/photo 1.jpg"), "", false));
    QVERIFY(QDir::setCurrent(root.filePath("cur")));
}

void TestProcessStarter::cleanupTestCase()
{
    QDir::setCurrent(m_previousCurrent);
}

// Two rule sets meet here. The first word, the program, knows only quotes; in later words a run of
// backslashes before a quote is halved, and an odd one left over makes the quote literal.
void TestProcessStarter::splitCommandLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("args");
    QTest::newRow("blanks separate") << "a b\tc" << QStringList{"a", "b", "c"};
    QTest::newRow("runs of blanks") << "a   b  " << QStringList{"a", "b"};
    QTest::newRow("quoted program with blanks")
        << R"("C:\Program Files\Tool\tool.exe" -x)" << QStringList{R"(C:\Program Files\Tool\tool.exe)", "-x"};
    QTest::newRow("program ends at its closing quote") << R"("a b"c d)" << QStringList{"a b", "c", "d"};
    QTest::newRow("program knows no escapes") << R"(a\"b c)" << QStringList{R"(a\"b)", "c"};
    QTest::newRow("program quote never closed") << R"("tool.exe -x)" << QStringList{"tool.exe -x"};
    QTest::newRow("quoted argument") << R"(p "two words" x)" << QStringList{"p", "two words", "x"};
    QTest::newRow("quotes inside a word") << R"(p a"b c"d)" << QStringList{"p", "ab cd"};
    QTest::newRow("backslashes are literal") << R"(p C:\dir\\file)" << QStringList{"p", R"(C:\dir\\file)"};
    QTest::newRow("trailing backslash") << R"(p dir\)" << QStringList{"p", R"(dir\)"};
    QTest::newRow("odd backslashes escape a quote") << R"(p a\"b)" << QStringList{"p", R"(a"b)"};
    // Two backslashes halve to one and the quote keeps its meaning, so it closes the group and b
    // stands alone.
    QTest::newRow("even backslashes before a quote") << R"(p "a\\" b)" << QStringList{"p", R"(a\)", "b"};
    QTest::newRow("three backslashes and a quote") << R"(p a\\\"b)" << QStringList{"p", R"(a\"b)"};
    // The backslash escapes the quote, so the group stays open and swallows the blank and the x up
    // to the line's end.
    QTest::newRow("quoted folder ending in a backslash")
        << R"(p "C:\dir\" x)" << QStringList{"p", R"(C:\dir" x)"};
    QTest::newRow("empty argument") << R"(p "" x)" << QStringList{"p", "", "x"};
    QTest::newRow("argument quote never closed") << R"(p "open arg)" << QStringList{"p", "open arg"};
    // The first quote opens a group; the next two, a doubled quote inside it, give one literal
    // quote and close it.
    QTest::newRow("three quotes give one") << R"(p a"""b)" << QStringList{"p", R"(a"b)"};
    // After a, the doubled quote gives a literal one and ends the group, so the blank after b
    // separates. The last quote opens a group that holds nothing, leaving c.
    QTest::newRow("doubled quote inside a group ends it") << R"(p "a""b c")" << QStringList{"p", R"(a"b)", "c"};
    QTest::newRow("player line") << R"("Glimpo" "pics\photo 1.jpg")" << QStringList{"Glimpo", R"(pics\photo 1.jpg)"};
    QTest::newRow("empty") << "" << QStringList{};
    // An empty quoted program still counts as a word, unlike the empty line above, which gives no
    // words.
    QTest::newRow("empty quoted program") << R"("" x)" << QStringList{"", "x"};
}

void TestProcessStarter::splitCommandLine()
{
    QFETCH(QString, line);
    QFETCH(QStringList, args);
    QCOMPARE(platform::splitCommandLine(line), args);
}

// The lookup order shows in the expected paths: a relative name with a folder part is taken from
// the current folder, a bare one from the own folder and then from PATH.
void TestProcessStarter::findProgram_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("found"); // relative to the temporary folder; empty: none
    QTest::newRow("folder part, backslash") << R"(sub\tool)" << "cur/sub/tool";
    QTest::newRow("folder part, dot") << "./sub/tool" << "cur/sub/tool";
    QTest::newRow("folder part, .exe dropped") << R"(sub\tool.exe)" << "cur/sub/tool";
    QTest::newRow("folder part, missing") << R"(sub\none)" << "";
    // The test replaces @ by the temporary folder, whose path the table leaves out.
    QTest::newRow("absolute") << "@/own/both" << "own/both";
    QTest::newRow("own folder, even without exec bit") << "owned" << "own/owned";
    QTest::newRow("own folder before PATH") << "both" << "own/both";
    QTest::newRow("existing .exe is taken as named") << "kept.exe" << "own/kept.exe";
    QTest::newRow("on PATH") << "onpath" << "pathA/onpath";
    QTest::newRow("on PATH, .EXE dropped") << "onpath.EXE" << "pathA/onpath";
    QTest::newRow("PATH needs the exec bit") << "noexec" << "";
    QTest::newRow("bare name is not looked for below") << "tool" << "";
    QTest::newRow("missing") << "nothing.exe" << "";
    // Names written on Windows, in another letter case than the disk's files.
    QTest::newRow("folder part in other case") << R"(SUB\TOOL.EXE)" << "cur/sub/tool";
    QTest::newRow("own folder in other case") << "OWNED" << "own/owned";
    // No file is spelled Kept.EXE, so kept.exe matches by case; this comes before dropping the
    // suffix, which would give own/kept.
    QTest::newRow("exact name before case") << "Kept.EXE" << "own/kept.exe";
    QTest::newRow("PATH is searched as written") << "ONPATH" << "";
    QTest::newRow("folder is no program") << "sub" << "";
    QTest::newRow("empty") << "" << "";
}

void TestProcessStarter::findProgram()
{
    QFETCH(QString, name);
    QFETCH(QString, found);
    const QString root = m_dir.path();
    name.replace(u'@', root);
    // The folders and PATH are passed in, so the result does not depend on the environment of the
    // test run.
    const QString path = root + "/pathA:" + root + "/pathB";
    const QString expected = found.isEmpty() ? QString() : root + u'/' + found;
    QCOMPARE(platform::findProgram(name, root + "/cur", root + "/own", path), expected);
}

QStringList TestProcessStarter::readRecord()
{
    QFile f(m_dir.filePath("record"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    // The script ends each line with a newline, so splitting leaves an empty piece at the end: two
    // recorded lines split into three pieces.
    lines.removeLast();
    return lines;
}

// A file needs both: at least one of its three executable bits, and access() agreeing.
void TestProcessStarter::mayExecute_data()
{
    QTest::addColumn<uint>("mode");
    QTest::addColumn<bool>("accessAllows");
    QTest::addColumn<bool>("executable");
    QTest::newRow("file with its bits") << uint(S_IFREG | 0755) << true << true;
    QTest::newRow("file with the owner's bit only") << uint(S_IFREG | 0700) << true << true;
    QTest::newRow("file with the others' bit only") << uint(S_IFREG | 0001) << true << true;
    // A FUSE mount without default_permissions lets access() pass a file exec refuses.
    QTest::newRow("file without bits that access() passes") << uint(S_IFREG | 0644) << true << false;
    QTest::newRow("file with bits that access() refuses") << uint(S_IFREG | 0755) << false << false;
    // Folders pass this check; findProgram is what finds no program in them, as its own table
    // shows.
    QTest::newRow("folder") << uint(S_IFDIR | 0755) << true << true;
}

void TestProcessStarter::mayExecute()
{
    QFETCH(uint, mode);
    QFETCH(bool, accessAllows);
    QTEST(platform::mayExecute(mode_t(mode), accessAllows), "executable");
}

// An empty list stands both for a file that can be executed directly and for one that nothing can
// start.
void TestProcessStarter::startThrough_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("through"); // "<loader>": the machine's dynamic loader
    QTest::newRow("executable program") << "/bin/sh" << QStringList{};
    QTest::newRow("program without the bit") << "sub/bare-elf" << QStringList{"<loader>"};
    // The named loader does not exist, so the machine's own loader takes its place; this holds
    // only for a program of the same machine and class, as the rows after it show.
    QTest::newRow("program of this kind, its loader missing") << "sub/lost-loader" << QStringList{"<loader>"};
    // The running loader would start them and fail ("wrong ELF class").
    QTest::newRow("program for another machine, its loader missing") << "sub/other-machine" << QStringList{};
    QTest::newRow("32-bit program, its loader missing") << "sub/elf32" << QStringList{};
    QTest::newRow("script without the bit") << "sub/bare.sh" << QStringList{"/bin/sh"};
    // All that follows the interpreter is one argument, as the kernel passes it, so sh -e stays
    // one item; the blanks around it are dropped.
    QTest::newRow("interpreter with its argument") << "envscript" << QStringList{"/usr/bin/env", "sh -e"};
    QTest::newRow("interpreter missing") << "badnoexec" << QStringList{};
    QTest::newRow("text") << "plain.txt" << QStringList{};
    QTest::newRow("missing file") << "no-such-file" << QStringList{};
}

void TestProcessStarter::startThrough()
{
    QFETCH(QString, file);
    QFETCH(QStringList, through);
    QVERIFY(writeScript("envscript", "#!  /usr/bin/env   sh -e \nexit 0\n", false));
    QVERIFY(writeScript("badnoexec", "#!/no/such/interpreter\n", false));
    QStringList got = platform::startThrough(file);
    // The loader's path depends on the machine, so this marker is checked by the file's name and
    // executable bit rather than by an exact path.
    if (through == QStringList{"<loader>"}) {
        QCOMPARE(got.size(), 1);
        QVERIFY2(QFileInfo(got.front()).fileName().startsWith("ld-linux"), qPrintable(got.front()));
        QVERIFY(QFileInfo(got.front()).isExecutable());
    } else {
        QCOMPARE(got, through);
    }
}

void TestProcessStarter::startsWithArgumentsInFolder_data()
{
    QTest::addColumn<QString>("commandLine");
    QTest::addColumn<QString>("workingFolder");
    QTest::addColumn<QStringList>("record"); // working folder, then the arguments
    const QString root = m_dir.path();
    // The program is looked up from cur although it runs in ../work folder, which has no sub of
    // its own.
    QTest::newRow("relative program, quoted argument")
        << R"(sub\rec.sh "two words" -x)" << "../work folder"
        << QStringList{root + "/work folder", "two words", "-x"};
    QTest::newRow("quoted absolute program, in the current folder")
        << QString(u'"' + root + R"(/cur/sub/rec.sh" a\"b)") << "."
        << QStringList{root + "/cur", R"(a"b)"};
    QTest::newRow("blank before the program, .exe dropped")
        << R"(  sub\rec.sh.exe "pics\photo 1.jpg")" << R"(sub\)"
        << QStringList{root + "/cur/sub", R"(pics\photo 1.jpg)"};
    // Arguments naming a file of the disk reach the program as its path on this
    // file system; options, addresses and other words are passed as written.
    QTest::newRow("file arguments resolved, others as written")
        << R"(SUB\REC.SH "PICS\Photo 1.JPG" -back http://x.org/a pics\none.jpg Pics)" << "."
        << QStringList{root + "/cur", "pics/photo 1.jpg", "-back", "http://x.org/a", R"(pics\none.jpg)", "pics"};
    // Seen from sub, the argument leads to cur/pics; the corrected spelling stays relative to the
    // working folder.
    QTest::newRow("arguments against the working folder")
        << R"(sub\rec.sh "..\PICS\photo 1.jpg")" << "sub"
        << QStringList{root + "/cur/sub", "../pics/photo 1.jpg"};
    QTest::newRow("script without its executable bit")
        << R"(sub\bare.sh "two words")" << "."
        << QStringList{root + "/cur", "two words"};
    // bare-elf is a shell, so rec.sh is the script it runs and only the words after it reach the
    // record.
    QTest::newRow("program without its executable bit, through the loader")
        << R"(sub\BARE-ELF rec.sh "two words" -x)" << "sub"
        << QStringList{root + "/cur/sub", "two words", "-x"};
    QTest::newRow("program whose exec is refused, through the loader")
        << R"(sub\refused-elf rec.sh "two words")" << "sub"
        << QStringList{root + "/cur/sub", "two words"};
    QTest::newRow("player line, item in other case")
        << R"("sub\rec.sh" "Pics\PHOTO 1.jpg")" << "."
        << QStringList{root + "/cur", "pics/photo 1.jpg"};
}

void TestProcessStarter::startsWithArgumentsInFolder()
{
    QFETCH(QString, commandLine);
    QFETCH(QString, workingFolder);
    QFETCH(QStringList, record);
    // A record left by the row before would satisfy the wait below at once.
    QFile::remove(m_dir.filePath("record"));
    QVERIFY(platform::startProcess(commandLine, workingFolder));
    // startProcess may return while the program is still running, so the record is waited for.
    QTRY_VERIFY(QFile::exists(m_dir.filePath("record")));
    QCOMPARE(readRecord(), record);
}

void TestProcessStarter::failedStartsReportFailure_data()
{
    QTest::addColumn<QString>("commandLine");
    QTest::addColumn<QString>("workingFolder");
    QTest::newRow("empty command line") << "" << ".";
    QTest::newRow("blanks only") << "   " << ".";
    QTest::newRow("missing program") << "nosuchprogram.exe -x" << ".";
    QTest::newRow("player never configured") << R"("<Error>" "photo.jpg")" << ".";
    QTest::newRow("no exec bit") << "./plain.txt" << ".";
    QTest::newRow("interpreter missing") << "./badinterp" << ".";
    QTest::newRow("not a program format") << "./textexec" << ".";
    QTest::newRow("a folder") << "./sub" << ".";
    QTest::newRow("32-bit program without a loader for it") << R"(sub\elf32)" << ".";
    QTest::newRow("program for another machine") << R"(sub\other-machine)" << ".";
    // The program itself could run; a working folder that cannot be entered has to reach the
    // caller like a failed exec.
    QTest::newRow("working folder missing") << R"(sub\rec.sh)" << "no/such/folder";
}

void TestProcessStarter::failedStartsReportFailure()
{
    QFETCH(QString, commandLine);
    QFETCH(QString, workingFolder);
    QFile::remove(m_dir.filePath("record"));
    QVERIFY(!platform::startProcess(commandLine, workingFolder));
    // Gives a program started in spite of the false answer time to write its record.
    QTest::qWait(100);
    QVERIFY(!QFile::exists(m_dir.filePath("record")));
}

void TestProcessStarter::recorderTakesStartsInstead()
{
    QFile::remove(m_dir.filePath("record"));
    {
        platform::ProcessRecorder recorder;
        // The first start takes the one prepared answer; the second finds none left and succeeds.
        // Both are recorded, the refused one too.
        recorder.answers = {false};
        QVERIFY(!platform::startProcess(R"(sub\rec.sh a)", "."));
        QVERIFY(platform::startProcess(R"(sub\rec.sh b)", "sub"));
        QCOMPARE(recorder.started.size(), 2);
        QCOMPARE(recorder.started[1].commandLine, QString(R"(sub\rec.sh b)"));
        QCOMPARE(recorder.started[1].workingFolder, QString("sub"));
    }
    QTest::qWait(100);
    QVERIFY(!QFile::exists(m_dir.filePath("record")));
    // Gone: real starts again.
    QVERIFY(platform::startProcess(R"(sub\rec.sh c)", "."));
    QTRY_VERIFY(QFile::exists(m_dir.filePath("record")));
}

QTEST_GUILESS_MAIN(TestProcessStarter)
#include "tst_processstarter.moc"
