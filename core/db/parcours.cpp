#include "core/db/parcours.h"

#include "core/db/accesbase.h"
#include "core/db/sqlinterne.h"
#include "core/services/boites.h"

#include <QSqlDatabase>
#include <memory>
#include <sqlite3.h>

QString LigneLue::Texte(int colonne) const
{
    const auto* texte = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, colonne));
    if (!texte)
        return QString();
    return QString::fromUtf8(texte, sqlite3_column_bytes(m_stmt, colonne));
}

QByteArrayView LigneLue::Octets(int colonne) const
{
    const auto* texte = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, colonne));
    if (!texte)
        return QByteArrayView();
    return QByteArrayView(texte, sqlite3_column_bytes(m_stmt, colonne));
}

int LigneLue::Entier(int colonne) const { return sqlite3_column_int(m_stmt, colonne); }

double LigneLue::Reel(int colonne) const { return sqlite3_column_double(m_stmt, colonne); }

bool LigneLue::EstNul(int colonne) const { return sqlite3_column_type(m_stmt, colonne) == SQLITE_NULL; }

namespace {

// A column named that the query does not have: the walk stops on it.
struct ColonneAbsente {};

// Each walk's number, so that a column's position is looked up again in
// the next walk, whatever its query.
quint64 g_dernierParcours = 0;

} // namespace

int LigneLue::trouve(const ColonneLue& c) const
{
    const QString nom = QString::fromUtf8(c.m_nom);
    const int nb = sqlite3_column_count(m_stmt);
    for (int i = 0; i < nb; ++i) {
        if (nom.compare(QString::fromUtf8(sqlite3_column_name(m_stmt, i)), Qt::CaseInsensitive) == 0) {
            c.m_parcours = m_parcours;
            c.m_position = i;
            return i;
        }
    }
    throw ColonneAbsente{};
}

namespace {

// The engine's handle of the connection the access object opened.
sqlite3* Poignee()
{
    if (!g_pAccesBase || !g_pAccesBase->EstOuverte())
        return nullptr;
    return SqlInterne::Moteur(QSqlDatabase::database(g_pAccesBase->Connexion(), false));
}

} // namespace

int ParcourtRequete(const QString& label, const QString& sql, const QVariantList& valeurs,
                    const std::function<void(const LigneLue&)>& f)
{
    sqlite3* db = Poignee();
    sqlite3_stmt* s = nullptr;
    const QByteArray texte = sql.toUtf8();
    const int prepare = db ? sqlite3_prepare_v2(db, texte.constData(), int(texte.size()), &s, nullptr) : SQLITE_MISUSE;
    // Freed however the walk ends, a handler that throws included.
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> instruction(s, sqlite3_finalize);
    const auto echec = [&] {
        instruction.reset(); // no read stays open behind the box
        Boites::Message(Boites::FenetreActive(), QStringLiteral("\n") + label, QString(), QMessageBox::Ok,
                        QMessageBox::Warning);
        return 0;
    };
    if (prepare != SQLITE_OK || !s || !sqlite3_stmt_readonly(s) || SqlInterne::Lie(s, valeurs) != SQLITE_OK)
        return echec();
    const LigneLue ligne(s, ++g_dernierParcours);
    int rc;
    try {
        while ((rc = sqlite3_step(s)) == SQLITE_ROW)
            f(ligne);
    } catch (const ColonneAbsente&) {
        return echec();
    }
    // A read that fails part-way (a lock held too long, a damaged page) is
    // told like a query that cannot be run.
    return rc == SQLITE_DONE ? 1 : echec();
}
