/*
 * Loads embedded pictures, preferring a sharper "@2x" variant on scaled screens, and builds the
 * three looks of a picture button from one resource stem.
 */
#include "resources/pictures.h"

#include <QGuiApplication>

namespace jixia::pictures {

QPixmap Load(const char* path, qreal ratio) {
  const QString file = QString::fromUtf8(path);
  if (ratio > 1.0) {
    QString sharp = file;
    sharp.insert(sharp.lastIndexOf(u'.'), QStringLiteral("@2x"));
    QPixmap picture(sharp);
    if (!picture.isNull()) {
      picture.setDevicePixelRatio(2.0);
      return picture;
    }
  }
  return QPixmap(file);
}

QPixmap Load(const char* path) {
  // Without an application object there is no screen to ask, so a ratio of 1.0 loads the plain
  // picture.
  return Load(path, qApp != nullptr ? qApp->devicePixelRatio() : 1.0);
}

ButtonLooks LoadButton(const QString& name) {
  const QByteArray stem = (QStringLiteral(":/jixia/") + name).toUtf8();
  return {Load((stem + "_normal.png").constData()), Load((stem + "_hovered.png").constData()),
          Load((stem + "_pressed.png").constData())};
}

}  // namespace jixia::pictures
