/*
 * Gives the player a database by copying the shipped one. The target is checked first, then the
 * source opened, the folder made, a temporary file filled and finally renamed. The folder and copy
 * helpers return an empty text on success and a reason otherwise, which is wrapped into one
 * message naming the target.
 */
#include "db/UserData.h"

#include "db/AppPaths.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace UserData {
namespace {

Outcome failed(const QString &target, const QString &reason)
{
    return {Outcome::Failed, QStringLiteral("无法建立您的公式数据库 %1：%2").arg(target, reason)};
}

// Creates folder and its missing parents; the system's reason when that fails.
QString makeFolder(const QString &folder)
{
    std::error_code error;
    const std::filesystem::path path(QFile::encodeName(folder).toStdString());
    std::filesystem::create_directories(path, error);
    if (error)
        return QString::fromLocal8Bit(error.message());
    // A plain file may already stand at this path without create_directories reporting an error,
    // so the result is checked.
    if (!std::filesystem::is_directory(path, error))
        return QString::fromLocal8Bit(std::strerror(ENOTDIR));
    return {};
}

QString systemReason(int error)
{
    if (error == ENOSPC || error == EDQUOT)
        return QStringLiteral("磁盘空间不足");
    return QString::fromLocal8Bit(std::strerror(error));
}

// Writes all of source to the open file descriptor and then to the disk: after a crash
// the renamed file is whole. The reason when that fails.
QString copyInto(QFile &source, int descriptor)
{
    constexpr qint64 Chunk = 1 << 16;
    while (!source.atEnd()) {
        const QByteArray bytes = source.read(Chunk);
        // Nothing read before the end means a failure; without this return the loop could spin
        // forever.
        if (bytes.isEmpty())
            return QStringLiteral("读取随程序安装的公式数据库 %1 时出错（%2）")
                .arg(source.fileName(), source.errorString());
        for (qsizetype done = 0; done < bytes.size();) {
            const ssize_t written = ::write(descriptor, bytes.constData() + done, size_t(bytes.size() - done));
            if (written < 0 && errno == EINTR)
                continue;
            // A write of zero bytes sets no errno, so it is reported as a full disk.
            if (written <= 0)
                return QStringLiteral("写入时出错（%1）").arg(systemReason(written < 0 ? errno : ENOSPC));
            // write may take fewer bytes than offered; the next pass continues after those it
            // took.
            done += written;
        }
    }
    if (::fsync(descriptor) != 0)
        return QStringLiteral("写入时出错（%1）").arg(systemReason(errno));
    return {};
}

} // namespace

Outcome provideDatabase(const QString &shipped, const QString &target)
{
    const QFileInfo targetInfo(target);
    // exists() follows links and is false for a dangling one, so isSymLink() is needed to leave
    // such a link alone too.
    if (targetInfo.exists() || targetInfo.isSymLink())
        return {};

    QFile source(shipped);
    if (!QFileInfo(shipped).isFile())
        return failed(target, QStringLiteral("找不到随程序安装的公式数据库 %1").arg(shipped));
    if (!source.open(QIODevice::ReadOnly))
        return failed(
            target, QStringLiteral("无法读取随程序安装的公式数据库 %1（%2）").arg(shipped, source.errorString()));

    const QString folder = targetInfo.absolutePath();
    if (const QString reason = makeFolder(folder); !reason.isEmpty())
        return failed(target, QStringLiteral("无法建立文件夹 %1（%2）").arg(folder, reason));

    // Placed in the target's own folder so that the rename stays within one file system.
    QTemporaryFile copy(folder + QStringLiteral("/.") + targetInfo.fileName() + QStringLiteral(".XXXXXX"));
    if (!copy.open())
        return failed(target, QStringLiteral("无法在文件夹 %1 中写入（%2）").arg(folder, copy.errorString()));

    if (const QString reason = copyInto(source, copy.handle()); !reason.isEmpty())
        return failed(target, reason);

    // Renaming never replaces a file (another instance may have been quicker).
    if (!copy.rename(target)) {
        // Another instance's file is kept; this copy is deleted when the object goes out of scope.
        if (QFileInfo::exists(target))
            return {};
        return failed(target, QStringLiteral("无法保存为该文件（%1）").arg(copy.errorString()));
    }
    // Up to here the destructor removes the temporary file on each early return. After the rename
    // it would remove the target itself.
    copy.setAutoRemove(false); // the file under its new name is the player's now
    return {Outcome::Copied, {}};
}

Outcome prepareUserDatabase()
{
    if (AppPaths::layout() != AppPaths::Layout::Installed)
        return {};
    const QString name = QStringLiteral("lottery.mdb");
    return provideDatabase(AppPaths::shippedFile(name), AppPaths::dataFile(name));
}

} // namespace UserData
