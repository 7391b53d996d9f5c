/*
 * Runs platform::copyFiles on real folders and compares the return code, the resulting tree, the
 * messages and the progress with what is expected. A fresh source tree and an empty destination
 * are built before every test row, and a test may then add entries to either side. The two
 * recorders catch what the copier would show, so they are created before the call and read after
 * it. The copier returns 0 or an errno value such as ENOENT. One table stands apart and checks how
 * parseCopySource splits a source text, without touching the disk.
 */
#include "platform/FileCopy.h"
#include "platform/MessageBox.h"
#include "tests/support/CopyProgressRecorder.h"
#include "tests/support/MessageRecorder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using platform::CopyProgressRecorder;
using platform::CopyRequest;
using platform::MessageRecorder;

namespace {

// A tree as "path" -> content; folders end in "/" and have no content.
using Tree = QMap<QString, QByteArray>;

// Adds the entries to whatever root already holds, so tests call it again to extend a tree. A file
// that exists is emptied first and gets the new content.
void makeTree(const QString &root, const Tree &tree)
{
    for (auto it = tree.cbegin(); it != tree.cend(); ++it) {
        const QString path = root + u'/' + it.key();
        if (it.key().endsWith(u'/')) {
            QVERIFY(QDir().mkpath(path));
            continue;
        }
        // Parent folders come from the file's own path, so sub/c.txt needs no separate sub/ entry.
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(it.value());
    }
}

// Reads a tree back in the same form, with one difference: every folder gets its own key, also
// when it holds files. An expected tree therefore has to list sub/ where the input of makeTree may
// leave it out.
Tree readTree(const QString &root)
{
    Tree tree;
    // Hidden and System bring in dot files, broken links and pipes, so leftovers of a copy show up
    // as extra keys. Links to folders are listed but not entered, as FollowSymlinks is not given.
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = QDir(root).relativeFilePath(path);
        if (it.fileInfo().isDir()) {
            tree.insert(rel + u'/', QByteArray());
        } else {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            tree.insert(rel, f.readAll());
        }
    }
    return tree;
}

// Other tests depend on these entries: progressAndCancel adds up their sizes, and the tests that
// stop midway rely on the name order .hidden, B.TXT, a.txt, empty, noext, sub.
const Tree kSource = {
    {"a.txt", "alpha"},
    {"B.TXT", "bravo"},
    {"noext", "no extension"},
    {".hidden", "dot file"},
    {"sub/c.txt", "charlie"},
    {"sub/deep/d.bin", QByteArray(300000, 'd')},
    {"empty/", {}},
};

} // namespace

class TestFileCopy : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void semantics_data();
    void semantics();
    void failures_data();
    void failures();
    void failureKeepsWhatWasCopied();
    void modes();
    void runnableByContent_data();
    void runnableByContent();
    void readOnlyDestination();
    void progressAndCancel();
    void sourceChangingSize_data();
    void sourceChangingSize();
    void parseCopySource_data();
    void parseCopySource();
    void linksInTheDestination_data();
    void linksInTheDestination();

private:
    // Owns the folder that holds both trees. Putting a new one here deletes the previous row's
    // folder with all it contains.
    std::unique_ptr<QTemporaryDir> m_tmp;
    // Both paths point into m_tmp and have no separator at the end. They are valid until init runs
    // again.
    QString m_src;
    QString m_dst;
};

void TestFileCopy::init()
{
    m_tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_tmp->isValid());
    m_src = m_tmp->filePath(QStringLiteral("src"));
    m_dst = m_tmp->filePath(QStringLiteral("dst"));
    makeTree(m_src, kSource);
    QVERIFY(QDir().mkpath(m_dst));
}

void TestFileCopy::semantics_data()
{
    QTest::addColumn<QString>("source"); // relative to the source root; "\" allowed
    QTest::addColumn<Tree>("before");    // destination before the copy
    QTest::addColumn<Tree>("after");

    const Tree sub = {{"sub/", {}}, {"sub/c.txt", "charlie"}, {"sub/deep/", {}},
                      {"sub/deep/d.bin", QByteArray(300000, 'd')}};
    // kSource has no keys for sub/ and sub/deep/, but readTree reports them, so they are added to
    // the expected result.
    Tree all = kSource;
    all.insert("sub/", {});
    all.insert("sub/deep/", {});

    QTest::newRow("file lands under its name") << "a.txt" << Tree{} << Tree{{"a.txt", "alpha"}};
    QTest::newRow("folder lands as a sub-folder") << "sub" << Tree{} << sub;
    QTest::newRow("folder with trailing separator") << "sub/" << Tree{} << sub;
    QTest::newRow("empty folder") << "empty" << Tree{} << Tree{{"empty/", {}}};
    // The pattern *.* means everything: it also takes noext and the folder empty, which have no
    // dot, and the dot file .hidden.
    QTest::newRow("*.* copies the content") << "*.*" << Tree{} << all;
    // With a pattern the folder sub itself is not recreated: c.txt and deep land directly in the
    // destination.
    QTest::newRow("backslashes separate folders") << "sub\\*.*" << Tree{}
                                                  << Tree{{"c.txt", "charlie"}, {"deep/", {}},
                                                          {"deep/d.bin", QByteArray(300000, 'd')}};
    // B.TXT matches *.txt, while sub/c.txt stays out because a pattern looks at one folder and
    // does not go down.
    QTest::newRow("other pattern ignores case") << "*.txt" << Tree{}
                                                << Tree{{"a.txt", "alpha"}, {"B.TXT", "bravo"}};
    // The name noext ends in t but has no dot, so it must be left out. It would be copied if the
    // *.* at the start were taken to mean everything.
    QTest::newRow("*.* within a pattern is no whole folder") << "*.*T" << Tree{}
                                                              << Tree{{"a.txt", "alpha"}, {"B.TXT", "bravo"}};
    QTest::newRow("? stands for one character") << "sub\\?.txt" << Tree{} << Tree{{"c.txt", "charlie"}};

    // The whole source plus the two files that have no counterpart in it. The longer old a.txt has
    // to end up as plain alpha, with no rest of its former content.
    Tree replaced = all;
    replaced.insert("keep.txt", "mine");
    replaced.insert("sub/mine.txt", "mine too");
    QTest::newRow("existing files replaced, others kept")
        << "*.*" << Tree{{"a.txt", "old alpha, longer than the new one"}, {"keep.txt", "mine"}, {"sub/mine.txt", "mine too"}}
        << replaced;
    // The folders sub and deep exist already and are filled up, not replaced, so old.txt survives
    // beside d.bin.
    QTest::newRow("nested trees merge") << "sub"
                                        << Tree{{"sub/deep/old.txt", "old"}}
                                        << Tree{{"sub/", {}}, {"sub/c.txt", "charlie"}, {"sub/deep/", {}},
                                                {"sub/deep/d.bin", QByteArray(300000, 'd')},
                                                {"sub/deep/old.txt", "old"}};
}

void TestFileCopy::semantics()
{
    QFETCH(QString, source);
    QFETCH(Tree, before);
    QFETCH(Tree, after);
    makeTree(m_dst, before);

    MessageRecorder boxes;
    CopyProgressRecorder progress;
    // The destination ends in a separator here and has none in the other tests; both forms are
    // accepted.
    const int rc = platform::copyFiles({m_src + u'/' + source, m_dst + u'/', QStringLiteral("Installing X"), nullptr});
    QCOMPARE(rc, 0);
    QVERIFY(boxes.shown.isEmpty());
    QCOMPARE(readTree(m_dst), after); // also: no temporary files left behind
    QCOMPARE(progress.title, QStringLiteral("Installing X"));
}

void TestFileCopy::failures_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<Tree>("before");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("named"); // a path the message names, relative to the temp folder
    QTest::addColumn<QString>("reason");

    QTest::newRow("missing source") << "src/<Error>" << Tree{} << int(ENOENT) << "src/<Error>"
                                    << "No such file or directory";
    // With a missing folder the message names the folder without the pattern. In the next row the
    // folder exists and only the match is missing, so the pattern is named.
    QTest::newRow("missing folder of *.*") << "gone/*.*" << Tree{} << int(ENOENT) << "gone/"
                                           << "No such file or directory";
    QTest::newRow("pattern matches nothing") << "src/*.jpg" << Tree{} << int(ENOENT) << "src/*.jpg"
                                             << "No such file or directory";
    // If brackets stood for a set of characters, [ab].txt would match a.txt and the copy would
    // succeed. ENOENT shows that they are taken literally.
    QTest::newRow("brackets are plain characters") << "src/[ab].txt" << Tree{} << int(ENOENT) << "src/[ab].txt"
                                                   << "No such file or directory";
    // The two kinds of obstacle have different codes: a file in a folder's place gives EEXIST, a
    // folder in a file's place gives EISDIR.
    QTest::newRow("a file where the folder goes") << "src/sub" << Tree{{"sub", "a file"}} << int(EEXIST)
                                                  << "dst/sub" << "in the way";
    QTest::newRow("a folder where the file goes") << "src/a.txt" << Tree{{"a.txt/x", "x"}} << int(EISDIR)
                                                  << "dst/a.txt" << "in the way";
    // A copy of src into src/sub would meet its own output while reading, so it has to be refused
    // before anything is written.
    QTest::newRow("destination inside the source") << "src" << Tree{} << int(EINVAL) << "src"
                                                   << "inside the source";
}

void TestFileCopy::failures()
{
    QFETCH(QString, source);
    QFETCH(Tree, before);
    QFETCH(int, error);
    QFETCH(QString, named);
    QFETCH(QString, reason);
    makeTree(m_dst, before);
    // The destination lies inside the source for the last row.
    const QString dest = QTest::currentDataTag() == QLatin1String("destination inside the source")
                             ? m_src + QStringLiteral("/sub")
                             : m_dst;
    // Taken after the starting tree is laid down. Comparing both sides again at the end shows that
    // a refused copy changed neither of them.
    const Tree destBefore = readTree(dest);
    const Tree srcBefore = readTree(m_src);

    MessageRecorder boxes;
    CopyProgressRecorder progress;
    const int rc = platform::copyFiles({m_tmp->filePath(source), dest, QStringLiteral("Installing X"), nullptr});
    QCOMPARE(rc, error);
    // Exactly one message per failure. The check also has to come before front(), which needs a
    // list that is not empty.
    QCOMPARE(boxes.shown.size(), 1);
    const platform::MessageRequest box = boxes.shown.front();
    QCOMPARE(box.icon, platform::MsgIcon::Error);
    QVERIFY2(box.text.contains(m_tmp->filePath(named)), qPrintable(box.text));
    QVERIFY2(box.text.contains(reason), qPrintable(box.text));
    QCOMPARE(readTree(dest), destBefore);
    QCOMPARE(readTree(m_src), srcBefore);
}

void TestFileCopy::failureKeepsWhatWasCopied()
{
    // Entries are copied in name order: "a.txt" goes before the blocked "noext".
    makeTree(m_dst, {{"noext/", {}}, {"noext/keep", "kept"}});
    MessageRecorder boxes;
    CopyProgressRecorder progress;
    QCOMPARE(platform::copyFiles({m_src + QStringLiteral("/*.*"), m_dst, QString(), nullptr}), int(EISDIR));
    const Tree after = readTree(m_dst);
    // Nothing is rolled back. Upper case sorts before lower case, so .hidden, B.TXT, a.txt and
    // empty are done when noext stops the copy, and sub, which comes later, is not there at all.
    const Tree expected = {{".hidden", "dot file"}, {"B.TXT", "bravo"}, {"a.txt", "alpha"}, {"empty/", {}},
                           {"noext/", {}}, {"noext/keep", "kept"}};
    QCOMPARE(after, expected);
}

void TestFileCopy::modes()
{
    // The menu program must stay executable; read-only folders from a disk must
    // still take files once copied.
    const QString prog = m_src + QStringLiteral("/sub/prog");
    makeTree(m_src, {{"sub/prog", "#!/bin/sh\n"}});
    QVERIFY(QFile::setPermissions(prog, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
    // The folder turns read-only after prog is inside. Its mode is given back right after the
    // copy, because the link further down has to be created in it.
    QVERIFY(::chmod(QFile::encodeName(m_src + QStringLiteral("/sub")).constData(), 0555) == 0);
    CopyProgressRecorder progress;
    MessageRecorder boxes;
    const int rc = platform::copyFiles({m_src + QStringLiteral("/sub"), m_dst, QString(), nullptr});
    ::chmod(QFile::encodeName(m_src + QStringLiteral("/sub")).constData(), 0755);
    QCOMPARE(rc, 0);
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(m_dst + QStringLiteral("/sub/prog")).constData(), &st), 0);
    QVERIFY(st.st_mode & S_IXUSR);
    QCOMPARE(::stat(QFile::encodeName(m_dst + QStringLiteral("/sub")).constData(), &st), 0);
    // The source folder was 0555, so an owner write bit here can only come from the copier.
    QVERIFY(st.st_mode & S_IWUSR);

    // A loop through a link ends with a message, not endless folders.
    QVERIFY(QFile::link(m_src, m_src + QStringLiteral("/sub/loop")));
    // The link leads from src/sub back to src, which contains sub again, so following it would
    // never reach an end.
    QCOMPARE(platform::copyFiles({m_src + QStringLiteral("/sub"), m_dst, QString(), nullptr}), int(ELOOP));
    // A pipe would block a reader forever: refused by name.
    QVERIFY(::mkfifo(QFile::encodeName(m_src + QStringLiteral("/pipe")).constData(), 0644) == 0);
    QCOMPARE(platform::copyFiles({m_src + QStringLiteral("/pipe"), m_dst, QString(), nullptr}), int(EINVAL));
    // One message for the loop and one for the pipe. The first copy must have added none,
    // otherwise index 1 below would not be the pipe's message.
    QCOMPARE(boxes.shown.size(), 2);
    QVERIFY(boxes.shown.at(1).text.contains(QStringLiteral("Not a regular file")));
}

void TestFileCopy::runnableByContent_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("sourceMode");
    QTest::addColumn<int>("copiedMode");
    // The literal is split after \x7f because E is a hexadecimal digit and would otherwise be read
    // as part of the escape.
    QTest::newRow("program from a stick") << QByteArray("\x7f" "ELF\2\1\1", 7) << 0644 << 0755;
    QTest::newRow("script from a stick") << QByteArray("#!/bin/sh\n") << 0644 << 0755;
    // The executable bits follow the read bits: 0600 becomes 0700, while 0644 above becomes 0755.
    // A private file does not open up to others.
    QTest::newRow("private script") << QByteArray("#!/bin/sh\n") << 0600 << 0700;
    // One executable bit is enough to count as a choice: 0744 is kept and not widened to 0755.
    QTest::newRow("a chosen mode stays") << QByteArray("#!/bin/sh\n") << 0744 << 0744;
    // The marks count at the very start of a file only; further on they are ordinary text.
    QTest::newRow("text") << QByteArray("ELF and #! later on") << 0644 << 0644;
    QTest::newRow("picture") << QByteArray("\xff\xd8\xff\xe0", 4) << 0644 << 0644;
    QTest::newRow("empty file") << QByteArray() << 0644 << 0644;
}

// Sticks and discs keep no executable bits; what was a program is one again once
// installed.
void TestFileCopy::runnableByContent()
{
    QFETCH(QByteArray, content);
    QFETCH(int, sourceMode);
    QFETCH(int, copiedMode);
    makeTree(m_src, {{"disk/Discora", content}});
    const QByteArray file = QFile::encodeName(m_src + QStringLiteral("/disk/Discora"));
    QCOMPARE(::chmod(file.constData(), mode_t(sourceMode)), 0);
    // The umask belongs to the whole process and could alter the modes of new files. A fixed 022
    // makes the expected values hold in any environment, and the old mask is put back after the
    // loop.
    const mode_t mask = ::umask(022);
    // Once into a fresh folder, once over an existing copy.
    for (int round = 0; round < 2; ++round) {
        QCOMPARE(platform::copyFiles({m_src + QStringLiteral("/disk"), m_dst, QString(), nullptr}), 0);
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(m_dst + QStringLiteral("/disk/Discora")).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 0777), copiedMode);
    }
    ::umask(mask);
}

void TestFileCopy::readOnlyDestination()
{
    if (::geteuid() == 0)
        QSKIP("root writes into read-only folders");
    QVERIFY(QFile::setPermissions(m_dst, QFile::ReadOwner | QFile::ExeOwner));
    MessageRecorder boxes;
    CopyProgressRecorder progress;
    const int rc = platform::copyFiles({m_src + QStringLiteral("/a.txt"), m_dst, QString(), nullptr});
    // Write access comes back before the checks, since a failing QCOMPARE leaves the test at once.
    QFile::setPermissions(m_dst, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(rc, int(EACCES));
    QCOMPARE(boxes.shown.size(), 1);
    QVERIFY(boxes.shown.front().text.contains(QStringLiteral("Permission denied")));
}

void TestFileCopy::progressAndCancel()
{
    CopyProgressRecorder progress;
    MessageRecorder boxes;
    QCOMPARE(platform::copyFiles({m_src + QStringLiteral("/*.*"), m_dst, QStringLiteral("T"), nullptr}), 0);
    // Files are counted, folders are not. The sizes below follow the order of kSource and make
    // 300037 bytes together.
    QCOMPARE(progress.totalFiles, 6);
    QCOMPARE(progress.totalBytes, 5 + 5 + 12 + 8 + 7 + 300000);
    QCOMPARE(progress.filesDone, 6);
    QCOMPARE(progress.bytesDone, progress.totalBytes);
    // The progress display is opened and closed once for the whole copy, not once per file.
    QCOMPARE(progress.begun, 1);
    QCOMPARE(progress.ended, 1);

    // Stopping in the middle: no message of the copier's own, what is done stays,
    // nothing half-written remains.
    QTemporaryDir other;
    // This newer recorder receives the second copy's calls although the first one still exists, as
    // its own ended count shows.
    CopyProgressRecorder cancelling;
    cancelling.cancelAfter = 2;
    // Cancelling has a return code of its own but shows no message, unlike the other failures
    // tested here.
    QCOMPARE(platform::copyFiles({m_src + QStringLiteral("/*.*"), other.path(), QString(), nullptr}), int(ECANCELED));
    QVERIFY(boxes.shown.isEmpty());
    QCOMPARE(cancelling.ended, 1);
    const Tree after = readTree(other.path());
    QVERIFY(!after.isEmpty());
    // A complete copy would have nine keys, six files and three folders, so fewer than six shows
    // that the stop came midway.
    QVERIFY(after.size() < 6);
    // Whatever is there must be finished: no temporary name, and each file with its full source
    // content.
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        QVERIFY2(!it.key().contains(QStringLiteral(".~copy-")), qPrintable(it.key()));
        if (!it.key().endsWith(u'/'))
            QCOMPARE(it.value(), kSource.value(it.key()));
    }
}

void TestFileCopy::sourceChangingSize_data()
{
    QTest::addColumn<QString>("file"); // the update at which the source changes
    QTest::addColumn<qint64>("size");  // the source's size from then on
    // "*.*" copies in name order: ".hidden", "B.TXT", "a.txt", ...
    QTest::newRow("grows while it is copied") << "a.txt" << qint64(9);
    // At first a.txt holds the 5 bytes of alpha. Here it drops to 2 while B.TXT is the current
    // file; in the row above it grows to 9 while it is being copied itself.
    QTest::newRow("shrinks before its turn") << "B.TXT" << qint64(2);
}

void TestFileCopy::sourceChangingSize()
{
    QFETCH(QString, file);
    QFETCH(qint64, size);
    // An earlier a.txt in the destination lets the last check tell an untouched file from one that
    // was replaced or removed.
    makeTree(m_dst, {{"a.txt", "old alpha"}});
    const QString source = m_src + QStringLiteral("/a.txt");
    MessageRecorder boxes;
    CopyProgressRecorder progress;
    // The same file may be reported more than once, so the flag limits the change to the first
    // report. It also proves afterwards that the expected name came up.
    bool changed = false;
    progress.onUpdate = [&](const QString &current) {
        if (changed || current != file)
            return;
        changed = true;
        QFile f(source);
        // ReadWrite does not empty the file on opening, so resize alone decides the new size.
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.resize(size));
    };
    QCOMPARE(platform::copyFiles({m_src + QStringLiteral("/*.*"), m_dst, QString(), nullptr}), int(EIO));
    QVERIFY(changed);
    QCOMPARE(boxes.shown.size(), 1);
    QVERIFY2(boxes.shown.front().text.contains(source), qPrintable(boxes.shown.front().text));
    QVERIFY2(boxes.shown.front().text.contains(QStringLiteral("changed while it was copied")),
             qPrintable(boxes.shown.front().text));
    // The earlier files are there, the previous "a.txt" is untouched, no half copy is left.
    QCOMPARE(readTree(m_dst), (Tree{{".hidden", "dot file"}, {"B.TXT", "bravo"}, {"a.txt", "old alpha"}}));
}


void TestFileCopy::parseCopySource_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("whole");
    // The folder part keeps its separator exactly as written, so folder and pattern put together
    // give the source again.
    QTest::newRow("folder's content") << "pics\\*.*" << "pics\\" << "*.*" << true;
    QTest::newRow("star alone") << "pics/*" << "pics/" << "*" << true;
    QTest::newRow("current folder") << "*.*" << "" << "*.*" << true;
    // The pattern is whole only if *.* or * is all of it; with .jpg behind it, it is an ordinary
    // pattern.
    QTest::newRow("*.* inside a pattern") << "pics\\*.*.jpg" << "pics\\" << "*.*.jpg" << false;
    // Both kinds of separator may be mixed; the last one of either kind is where the text is
    // divided.
    QTest::newRow("question mark") << "a/b\\img?.bmp" << "a/b\\" << "img?.bmp" << false;
    // Without a wildcard in the last part nothing is split: folder and pattern stay empty and only
    // path is filled.
    QTest::newRow("file") << "D:\\data\\movie.mpg" << "" << "" << false;
    QTest::newRow("folder") << "data\\" << "" << "" << false;
    QTest::newRow("wildcards before the last part are names") << "a*b/c.txt" << "" << "" << false;
    // The first *.* lies before the last separator and is therefore part of a folder's name.
    QTest::newRow("only the last *.* counts") << "/a/*.*/b/*.*" << "/a/*.*/b/" << "*.*" << true;
}

void TestFileCopy::parseCopySource()
{
    QFETCH(QString, source);
    QFETCH(QString, folder);
    QFETCH(QString, pattern);
    QFETCH(bool, whole);
    const platform::CopySource s = platform::parseCopySource(source);
    QCOMPARE(s.path, source);
    QCOMPARE(s.folder, folder);
    QCOMPARE(s.pattern, pattern);
    QCOMPARE(s.isPattern(), !pattern.isEmpty());
    QCOMPARE(s.isWholeFolder(), whole);
}

// A link planted in an existing destination (by another account, in a folder it may
// write to) never carries the copy outside: a link where a folder goes stops the
// copy, a link where a file goes is replaced by the file.
void TestFileCopy::linksInTheDestination_data()
{
    QTest::addColumn<QString>("source"); // below the source root
    QTest::addColumn<QString>("link");   // below the destination
    QTest::addColumn<QString>("target"); // below the temp folder, "/" at the end for a folder
    QTest::addColumn<int>("error");
    QTest::newRow("link where the folder goes") << "sub" << "sub" << "outside/" << int(EEXIST);
    // Here sub is a real folder and the link sits one level below it, so checking the top folder
    // alone would miss it.
    QTest::newRow("link deeper down") << "sub" << "sub/deep" << "outside/" << int(EEXIST);
    QTest::newRow("link where a content's folder goes") << "*.*" << "sub" << "outside/" << int(EEXIST);
    QTest::newRow("link where the file goes") << "a.txt" << "a.txt" << "outside.txt" << 0;
}

void TestFileCopy::linksInTheDestination()
{
    QFETCH(QString, source);
    QFETCH(QString, link);
    QFETCH(QString, target);
    QFETCH(int, error);
    makeTree(m_tmp->path(), {{"outside/", {}}, {"outside.txt", "theirs"}});
    const QString linkPath = m_dst + u'/' + link;
    // For sub/deep this makes a real sub in the destination; for the other rows it is the
    // destination itself, which exists.
    QVERIFY(QDir().mkpath(QFileInfo(linkPath).path()));
    QVERIFY(QFile::link(m_tmp->filePath(target), linkPath));

    MessageRecorder boxes;
    CopyProgressRecorder progress;
    const int rc = platform::copyFiles({m_src + u'/' + source, m_dst, QString(), nullptr});
    QCOMPARE(rc, error);
    QCOMPARE(readTree(m_tmp->filePath(QStringLiteral("outside"))), Tree{});
    // A copy that wrote through the link would have put alpha into this file.
    QCOMPARE(readTree(m_tmp->path()).value(QStringLiteral("outside.txt")), QByteArray("theirs"));
    if (error) {
        QCOMPARE(boxes.shown.size(), 1);
        QVERIFY2(boxes.shown.front().text.contains(QLatin1String("links in the destination are not followed")),
                 qPrintable(boxes.shown.front().text));
        // On failure the link is left as it was, neither removed nor turned into a folder.
        QVERIFY(QFileInfo(linkPath).isSymLink());
    } else {
        QVERIFY(boxes.shown.isEmpty());
        QVERIFY(!QFileInfo(linkPath).isSymLink());
        QCOMPARE(readTree(m_dst).value(link), QByteArray("alpha"));
    }
}

QTEST_GUILESS_MAIN(TestFileCopy)
#include "tst_filecopy.moc"
