/*
 * Passes names through QFile's encodeName and decodeName, so both directions use the same
 * encoding, outcome texts included.
 */
#include "app/codec_bridge.h"

#include <QFile>

namespace velmic {

std::string fileArgument(const QString& name) { return QFile::encodeName(name).toStdString(); }

QString codecText(const std::string& text) { return QFile::decodeName(QByteArray::fromStdString(text)); }

QString outcomeMessage(const Outcome& outcome) { return codecText(outcomeText(outcome)); }

}  // namespace velmic
