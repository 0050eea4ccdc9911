#pragma once

// Places in the file system that refuse writes, for tests of the program's failure paths.

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

// Makes a file or folder read-only in a way that holds for the super-user too (the
// immutable flag; for other users the permission bits), and undoes it on the way out.
class ReadOnlyPlace
{
public:
    explicit ReadOnlyPlace(const QString &path)
        : m_path(path)
    {
        if (::geteuid() != 0) {
            m_permissions = QFile::permissions(path);
            m_changed = QFile::setPermissions(
                path, m_permissions & ~(QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther));
        } else {
            m_changed = setImmutable(true);
        }
    }
    ~ReadOnlyPlace() { release(); }
    ReadOnlyPlace(const ReadOnlyPlace &) = delete;
    ReadOnlyPlace &operator=(const ReadOnlyPlace &) = delete;

    // False where the file system has no way to refuse this process a write.
    bool holds() const { return m_changed && ::access(QFile::encodeName(m_path).constData(), W_OK) != 0; }
    void release()
    {
        if (!m_changed)
            return;
        if (::geteuid() != 0)
            QFile::setPermissions(m_path, m_permissions);
        else
            setImmutable(false);
        m_changed = false;
    }

private:
    bool setImmutable(bool on)
    {
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_NONBLOCK);
        if (fd < 0)
            return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return ok;
    }

    QString m_path;
    QFile::Permissions m_permissions;
    bool m_changed = false;
};

// A small file system of its own in place of a folder (its files copied over), filled up on
// purpose. Mounting needs the super-user: mounted() says whether it is in place.
class FullDisk
{
public:
    explicit FullDisk(const QString &dataDir)
        : m_dir(dataDir)
    {
        const QString keep = dataDir + QStringLiteral(".keep");
        if (!QDir().rename(dataDir, keep) || !QDir().mkpath(dataDir))
            return;
        m_mounted = ::mount("tmpfs", QFile::encodeName(dataDir).constData(), "tmpfs", 0, "size=256k") == 0;
        for (const QString &name : QDir(keep).entryList(QDir::Files))
            QFile::copy(keep + QLatin1Char('/') + name, dataDir + QLatin1Char('/') + name);
    }
    ~FullDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir).constData(), MNT_DETACH);
        QDir(m_dir).removeRecursively();
        QDir().rename(m_dir + QStringLiteral(".keep"), m_dir);
    }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    bool mounted() const { return m_mounted; }
    // Takes up all the room that is left.
    void fill()
    {
        QFile filler(m_dir + QStringLiteral("/filler"));
        if (!filler.open(QIODevice::WriteOnly))
            return;
        const QByteArray block(1024, 'x');
        while (filler.write(block) == block.size() && filler.flush()) { }
    }
    void makeRoom() { QFile::remove(m_dir + QStringLiteral("/filler")); }

private:
    QString m_dir;
    bool m_mounted = false;
};
