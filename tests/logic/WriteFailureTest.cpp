// ExportText::writeFile on folders where writing fails part-way or at once: a full disk, a file size
// limit, a read-only folder. Every failure must leave the folder as it was and say why.

#include "logic/ExportText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <memory>
#include <string>

#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

const QByteArray kOldContent("an earlier export\r\n");

QByteArray readAll(const QString &fileName)
{
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::string entriesOf(const QString &folder)
{
    return QDir(folder)
        .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden, QDir::Name)
        .join(QStringLiteral(", "))
        .toStdString();
}

bool writeOldFile(const QString &folder)
{
    QFile f(folder + QStringLiteral("/old.txt"));
    return f.open(QIODevice::WriteOnly) && f.write(kOldContent) == kOldContent.size() && f.flush();
}

// Writes `size` bytes to a new file and over old.txt in folder, where both must fail for
// `reason`; afterwards the folder holds old.txt alone, unchanged.
void expectFailuresLeaveFolderAsItWas(const QString &folder, qsizetype size, const QString &reason)
{
    const QString fresh = folder + QStringLiteral("/双色球[1注]2015-06-26_14-05-09.txt");
    const QString old = folder + QStringLiteral("/old.txt");
    for (const QString &target : {fresh, old}) {
        SCOPED_TRACE(target.toStdString());
        QString error;
        EXPECT_FALSE(ExportText::writeFile(target, QByteArray(size, '7'), &error));
        const QString expected = QStringLiteral("无法写入文件 ") + target + QStringLiteral("：") + reason;
        EXPECT_EQ(error.toStdString(), expected.toStdString());
        EXPECT_EQ(entriesOf(folder), "old.txt");
        EXPECT_EQ(readAll(old).toStdString(), kOldContent.toStdString());
    }
}

// Rows for both ways of running out of room. Up to 16 KiB, Qt would keep the bytes in its own
// buffer and only write them while committing; larger writes reach the system at once.
struct RoomCase
{
    const char *name;
    qint64 room; // bytes that can still be written
    qsizetype size; // bytes exported
};

const RoomCase kRoomCases[] = {
    {"NoRoomForSmallFile", 0, 100},
    {"NoRoomForLargeFile", 0, 40000},
    {"PartOfSmallFileFits", 4096, 5000},
    {"PartOfLargeFileFits", 4096, 100000},
};

// A tmpfs mounted on a temporary folder for the life of the object (needs the super-user).
class TmpfsMount
{
public:
    explicit TmpfsMount(qint64 bytes)
    {
        const QByteArray options = "size=" + QByteArray::number(bytes);
        m_mounted = m_dir.isValid()
            && ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, options.constData()) == 0;
    }
    ~TmpfsMount()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    QString path() const { return m_dir.path(); }
    bool remountReadOnly() const
    {
        return ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr)
            == 0;
    }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

TEST(WriteExportFileFailure, FullDiskKeepsNothingAndSaysSo)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a small file system needs the super-user";
    for (const RoomCase &c : kRoomCases) {
        SCOPED_TRACE(c.name);
        // One page for old.txt, the room on top of it.
        TmpfsMount disk(4096 + c.room);
        if (!disk.mounted())
            GTEST_SKIP() << "mounting a tmpfs is not permitted here";
        ASSERT_TRUE(writeOldFile(disk.path()));
        expectFailuresLeaveFolderAsItWas(disk.path(), c.size, QStringLiteral("磁盘空间不足"));
    }
}

TEST(WriteExportFileFailure, FullDiskStillTakesAFileThatFits)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a small file system needs the super-user";
    TmpfsMount disk(8192);
    if (!disk.mounted())
        GTEST_SKIP() << "mounting a tmpfs is not permitted here";
    const QString target = disk.path() + QStringLiteral("/out.txt");
    const QByteArray bytes(8192, '7');
    QString error;
    EXPECT_TRUE(ExportText::writeFile(target, bytes, &error)) << error.toStdString();
    EXPECT_EQ(readAll(target), bytes);
}

// Limits the size of files this process writes (RLIMIT_FSIZE) while it lives: writing past
// the limit fails with EFBIG, through the same path a full disk takes, without the super-user.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN; // instead of ending the process
        m_ok = ::getrlimit(RLIMIT_FSIZE, &m_old) == 0 && ::sigaction(SIGXFSZ, &ignore, &m_oldAction) == 0;
        if (m_ok) {
            const rlimit limit {
                m_old.rlim_max == RLIM_INFINITY || bytes < m_old.rlim_max ? bytes : m_old.rlim_max, m_old.rlim_max};
            m_ok = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
        }
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        ::sigaction(SIGXFSZ, &m_oldAction, nullptr);
    }
    bool ok() const { return m_ok; }

private:
    rlimit m_old = {};
    struct sigaction m_oldAction = {};
    bool m_ok = false;
};

TEST(WriteExportFileFailure, FileSizeLimitKeepsNothingAndGivesTheSystemsReason)
{
    for (const RoomCase &c : kRoomCases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(writeOldFile(dir.path()));
        const FileSizeLimit limit(rlim_t(c.room));
        ASSERT_TRUE(limit.ok());
        expectFailuresLeaveFolderAsItWas(dir.path(), c.size, qt_error_string(EFBIG));
    }
}

TEST(WriteExportFileFailure, ReadOnlyFolderKeepsNothingAndSaysSo)
{
    // The super-user writes into folders whatever their permission bits, so for it the folder
    // is a file system mounted read-only.
    std::unique_ptr<TmpfsMount> disk;
    QTemporaryDir dir;
    QString folder = dir.path();
    if (::geteuid() == 0) {
        disk = std::make_unique<TmpfsMount>(65536);
        if (!disk->mounted())
            GTEST_SKIP() << "mounting a tmpfs is not permitted here";
        folder = disk->path();
        ASSERT_TRUE(writeOldFile(folder));
        ASSERT_TRUE(disk->remountReadOnly());
    } else {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(writeOldFile(folder));
        ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    }
    expectFailuresLeaveFolderAsItWas(folder, 100, QStringLiteral("没有写入权限"));
    if (!disk)
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace
