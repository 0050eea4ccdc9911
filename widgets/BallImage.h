#pragma once

#include <QLabel>
#include <QStringList>

// A picture control for one ball. Tag holds its state: 0 when not chosen, otherwise
// the ball's number. Pictures are loaded from files; a file that cannot be read
// raises FileError.
class BallImage : public QLabel
{
    Q_OBJECT

public:
    explicit BallImage(const QString &name, QWidget *parent = nullptr);

    int Tag = 0;
    // The last two characters of the control's name: "01" .. "33".
    QString numberText() const { return objectName().right(2); }
    void loadPicture(const QString &fileName);
    // Starts decoding these picture files on a worker thread, so that the controls that
    // show them first do not wait for the decoding. Nothing is reported from there.
    static void preloadPictures(const QStringList &fileNames);
    QString pictureFile() const { return m_pictureFile; }

Q_SIGNALS:
    void clicked(QObject *sender);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_pictureFile;
};
