#include "core/db/sqlinterne.h"

#include <limits>
#include <sqlite3.h>

namespace {

int lieTexte(sqlite3_stmt* s, int n, const QString& t)
{
    if (t.isNull())
        return sqlite3_bind_null(s, n);
    return sqlite3_bind_text16(s, n, t.utf16(), int(t.size() * sizeof(char16_t)), SQLITE_TRANSIENT);
}

int lie(sqlite3_stmt* s, int n, const QVariant& v)
{
    // A null of a number type (as Qt SQL makes them) is NULL, not 0.
    if (v.isNull())
        return sqlite3_bind_null(s, n);
    switch (v.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr: return sqlite3_bind_null(s, n);
    case QMetaType::Bool:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong: return sqlite3_bind_int64(s, n, v.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        // The engine's integers stop at 2^63 - 1: a larger one is kept
        // whole as its digits, never wrapped round to a negative number.
        const qulonglong u = v.toULongLong();
        if (u <= qulonglong(std::numeric_limits<qint64>::max()))
            return sqlite3_bind_int64(s, n, qint64(u));
        return lieTexte(s, n, QString::number(u));
    }
    case QMetaType::Float:
    case QMetaType::Double: return sqlite3_bind_double(s, n, v.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        if (b.isNull())
            return sqlite3_bind_null(s, n);
        return sqlite3_bind_blob64(s, n, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
    }
    default:
        // Anything else as the text Qt SQL would write (a null one as NULL).
        return lieTexte(s, n, v.toString());
    }
}

} // namespace

int SqlInterne::Lie(sqlite3_stmt* s, const QVariantList& valeurs)
{
    for (int i = 0; i < valeurs.size(); ++i) {
        const int rc = lie(s, i + 1, valeurs.at(i));
        if (rc != SQLITE_OK)
            return rc;
    }
    return SQLITE_OK;
}
