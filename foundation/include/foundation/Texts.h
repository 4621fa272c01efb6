#pragma once

#include <QImage>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <string>
#include <type_traits>

namespace lexvel {
class clsRecursos;
}

namespace korvalen {

// The language library of the process; its language is set by ReadSettings
// and by the Options dialog.
lexvel::clsRecursos& Resources();

// Fills in a stored text: "@1", "@2", ... become the arguments (argument k
// for "@k", the whole run of digits being the number), "@0" a line break
// ("\n"), "@@" one "@". A placeholder without its argument stays as written;
// extra arguments are ignored; text inside an argument is never read as a
// placeholder. Arguments are turned into text as ValueToText does, real
// numbers with 15 significant digits.
QString FormatText(const QString& stored, const QVariantList& args = {});

// Text `id` of the language library in the current language, filled in with
// the arguments; "" when the library has no text for it.
QString GetText(int id, const QVariantList& args = {});

namespace detail {
inline QVariant TextArg(const QString& v) {
    return v;
}
inline QVariant TextArg(const char* v) {
    return QString::fromUtf8(v);
}
inline QVariant TextArg(const std::string& v) {
    return QString::fromStdString(v);
}
inline QVariant TextArg(const QVariant& v) {
    return v;
}
template <class T>
requires std::is_arithmetic_v<T> QVariant TextArg(T v) {
    return QVariant::fromValue(v);
}
}  // namespace detail

// GetText(57, count, layerName): the arguments listed directly.
template <class... Args>
requires(sizeof...(Args) > 0) QString GetText(int id, const Args&... args) {
    return GetText(id, QVariantList{detail::TextArg(args)...});
}

// Picture `id` of the language library (0 bitmap, 1 icon, 2 cursor) as an
// image; a null image when there is none.
QImage PictureImage(int id, int restype = 0);

}  // namespace korvalen
