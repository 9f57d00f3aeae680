#pragma once

#include <QFile>
#include <QString>

#include <string>

// The program's strings are 8-bit text in the system's encoding; Qt's are UTF-16. File names
// go through Qt's file-name encoding, so a name that is not valid text survives the round trip.

inline QString ToQtText(const std::string& text) { return QString::fromLocal8Bit(text.data(), qsizetype(text.size())); }

inline QString FileNameToQt(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

inline std::string FileNameFromQt(const QString& path) { return QFile::encodeName(path).toStdString(); }
