#pragma once

#include <QImage>
#include <QString>

// Reads a PNG by its format alone: a reader left to guess the format loads every image plugin
// first. A null image if it cannot be read.
QImage ReadPng(const QString& path);
