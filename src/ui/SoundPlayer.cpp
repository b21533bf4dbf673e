/*
 * Plays a WAV file through one shared QSoundEffect, or through the test replacement when one is
 * set. It beeps instead when there is no audio output, when the path is not a file, or when
 * loading fails. A newly set source starts playing from the statusChanged connection once it has
 * loaded, so play returns at once.
 */
#include "SoundPlayer.h"

#include <QApplication>
#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace SoundPlayer {

namespace {
std::function<void(const QString &)> &replacement()
{
    static std::function<void(const QString &)> player;
    return player;
}

QSoundEffect *effect()
{
    // One effect for the program: a new alarm replaces a sound still playing.
    static QSoundEffect *instance = [] {
        auto *e = new QSoundEffect(qApp);
        QObject::connect(e, &QSoundEffect::statusChanged, e, [e] {
            if (e->status() == QSoundEffect::Error)
                QApplication::beep();
            else if (e->status() == QSoundEffect::Ready)
                e->play();
        });
        return e;
    }();
    return instance;
}
} // namespace

void play(const QString &wavPath)
{
    if (replacement()) {
        replacement()(wavPath);
        return;
    }
    if (QMediaDevices::audioOutputs().isEmpty() || !QFileInfo(wavPath).isFile()) {
        QApplication::beep();
        return;
    }
    QSoundEffect *e = effect();
    const QUrl source = QUrl::fromLocalFile(wavPath);
    // With the same source already loaded, no status change will come, so it must be played here
    // directly. While that source is still loading, nothing happens here and the connection plays
    // it when it is ready.
    if (e->source() != source)
        e->setSource(source); // plays once loaded, see statusChanged
    else if (e->status() == QSoundEffect::Ready)
        e->play();
    else if (e->status() == QSoundEffect::Error)
        QApplication::beep();
}

void setPlayer(std::function<void(const QString &)> player) { replacement() = std::move(player); }

} // namespace SoundPlayer
