#include "core/db/majbase.h"
#include "core/services/reglages.h"

#include "core/db/accesbase.h"
#include "core/db/schema.h"
#include "core/services/boites.h"
#include "core/services/profil.h"
#include "core/services/programme.h"
#include "core/services/trace.h"
#include "core/services/verrou.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {

const QString VersionBase = QStringLiteral("Version Base");

MajBase::Lanceur& lanceurImpose()
{
    static MajBase::Lanceur l;
    return l;
}

// What sets one step apart from the others; its statements and tables are
// those of the schema step of the same version.
struct Deroulement {
    QString version;
    const char* traceDebut;
    const char* traceFin;
    // Only the first statement takes 3380 as "done before"; the others show
    // their box for it too.
    bool regle3380SurLaPremiere;
    QString compagnon; // "" when the step needs none
    QString label;     // of the INFO opening
    bool ajouteInfo;   // add the INFO row rather than change it
};

enum class Suite { Continue, FinEtape };

// One statement: 3380 under the rule ends the step silently; any other error
// shows the database's description in a stop box, and the step goes on.
Suite executeInstruction(const Schema::Action& a, bool regle3380)
{
    try {
        g_pAccesBase->Execute(Schema::SqlAction(a));
    } catch (const DbError& e) {
        if (regle3380 && e.nature() == DbError::Nature::ChampExisteDeja)
            return Suite::FinEtape;
        Boites::Appli(QStringLiteral("Une instruction de la mise à jour de la base (table %1) a échoué ; la mise à "
                                     "jour continue.\n%2")
                          .arg(a.table, e.description()),
                      QMessageBox::Ok, QMessageBox::Critical);
    }
    return Suite::Continue;
}

// The companion programs this run of the chain has started (or tried to).
QStringList& compagnonsLances()
{
    static QStringList l;
    return l;
}

void lanceCompagnon(const QString& nom)
{
    const QString programme = MajBase::CheminCompagnon(nom);
    // The companion works on the file this program opened.
    const QString base = QFileInfo(g_pAccesBase->Chemin()).absoluteFilePath();
    compagnonsLances() << nom;
    // One at work on this file already (started by an earlier start, still
    // running or waiting for its user): it is not started twice.
    if (Verrou::EnCours(nom, base))
        return;
    const bool lance = lanceurImpose() ? lanceurImpose()(programme, base) : QProcess::startDetached(programme, {base});
    if (!lance)
        Boites::Appli(QStringLiteral("Le programme de mise à jour « %1 » n'a pas pu être lancé :\n%2")
                          .arg(nom, QDir::toNativeSeparators(programme)),
                      QMessageBox::Ok, QMessageBox::Critical);
}

// The INFO row of the step; false when it could not be stored (the opener
// has shown its box; write errors are silent).
bool ecritInfo(const Schema::Etape& etape, const Deroulement& d)
{
    if (!OuvreTable(d.label, QStringLiteral("INFO")))
        return false;
    FermeRequeteEnSortie fermeture;
    bool ecrit = true;
    try {
        Recordset& rs = *g_pAccesBase->m_pRecordset;
        if (d.ajouteInfo)
            rs.AddNew();
        else
            rs.Edit(); // the current, first row
        rs.SetFieldValue(VersionBase, etape.version);
        rs.SetFieldValue(QStringLiteral("Date"), etape.date);
        rs.SetFieldValue(QStringLiteral("Proprietaire"), QString::fromLatin1(Schema::Auteur));
        rs.Update();
    } catch (const DbError&) {
        ecrit = false;
    }
    return ecrit;
}

void deroule(const Deroulement& d)
{
    EcritTrace("%s", d.traceDebut);
    const Schema::Etape& etape = *Schema::EtapeVers(d.version);
    bool premiere = true;
    for (const Schema::Action& a : etape.actions) {
        if (a.genre == Schema::Action::CreeTable) {
            try {
                g_pAccesBase->Execute(Schema::SqlAction(a));
            } catch (const DbError& e) {
                throw ErreurCreationTable{a.table, e};
            }
            continue;
        }
        const bool regle = premiere || !d.regle3380SurLaPremiere;
        premiere = false;
        if (executeInstruction(a, regle) == Suite::FinEtape)
            return;
    }
    if (!d.compagnon.isEmpty())
        lanceCompagnon(d.compagnon);
    if (!ecritInfo(etape, d))
        return;
    EcritTrace("%s", d.traceFin);
}

// A fill that failed or was killed is done again: when the chain's state
// says a companion program was started for this file but the first table it
// fills is still empty, the program is started again, at most once a start
// (not when this start has already started it) and never while one is at
// work on the file. Its fill keeps what is there, so doing it again is safe.
void relanceCompagnons()
{
    struct Remplissage {
        const char* compagnon;
        const char* table; // empty until its fill has been done
        QStringList etats; // values of "Version Base" once it was started
    };
    static const Remplissage remplissages[] = {
        {"Quentrel", "PLATS", {QStringLiteral("4.00"), QStringLiteral("5.00"), QStringLiteral("6.00")}},
        {"Mivorel", "PAYS", {QStringLiteral("6.00")}},
    };
    const QString etat = Profil::LitTexte(Profil::Config, Reglages::VersionBase);
    for (const Remplissage& r : remplissages) {
        const QString nom = QString::fromLatin1(r.compagnon);
        const QString table = QString::fromLatin1(r.table);
        if (!r.etats.contains(etat) || compagnonsLances().contains(nom))
            continue;
        try {
            if (!g_pAccesBase->TableExiste(table)
                || g_pAccesBase->Valeur(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1)").arg(table)).toBool())
                continue;
        } catch (const DbError&) {
            continue; // the pages will say what is wrong with the file
        }
        lanceCompagnon(nom);
    }
}

} // namespace

void MajDeBase0to2()
{
    deroule({QStringLiteral("2.00"), "Mise à jour de la base", "Fin de la MAJ Base de 0 en 2", true, QString(),
             QStringLiteral("MajDeBase"), true});
}

void MajDeBase2to3()
{
    deroule({QStringLiteral("3.00"), "Mise à jour de la base de 2 en 3", "Fin de la MAJ Base de 2 en 3", false,
             QString(), QStringLiteral("MajDeBase2to3"), false});
}

void MajDeBase3to4()
{
    deroule({QStringLiteral("5.00"), "Mise à jour de la base de 3 en 4", "Fin de la MAJ Base de 3 en 4", false,
             QStringLiteral("Quentrel"), QStringLiteral("MajDeBase"), false});
}

void MajDeBase5to6()
{
    deroule({QStringLiteral("6.00"), "Mise à jour de la base de 5 en 6", "Fin de la MAJ Base de 5 en 6", false,
             QStringLiteral("Mivorel"), QStringLiteral("MajDeBase"), false});
}

void ChaineMiseAJourBase()
{
    compagnonsLances().clear();
    // In this order: "4.00" is tested before "3.00", so that a file at 3.00
    // fills its dishes in one start and its countries in the next.
    struct Test {
        const char* avant;
        void (*etape)();
        const char* apres;
    };
    static const Test tests[] = {
        {"", MajDeBase0to2, "2.00"},     {"2.00", MajDeBase2to3, "3.00"}, {"4.00", MajDeBase3to4, "5.00"},
        {"3.00", MajDeBase3to4, "4.00"}, {"5.00", MajDeBase5to6, "6.00"},
    };
    try {
        for (const Test& t : tests) {
            if (Profil::LitTexte(Profil::Config, Reglages::VersionBase) != QLatin1String(t.avant))
                continue;
            t.etape();
            // Not saved: the chain stops here, and the next start does this
            // step again (a step done before stops at once).
            if (!Profil::EcritTexte(Profil::Config, Reglages::VersionBase, QString::fromLatin1(t.apres))) {
                Profil::SignaleEchec(Boites::FenetreActive(),
                                     QStringLiteral("La mise à jour de la base s'est arrêtée ; elle reprendra au "
                                                    "prochain démarrage."));
                break;
            }
        }
        relanceCompagnons();
    } catch (const ErreurCreationTable& e) {
        // Only a file holding a table without the columns that come before it
        // in the same step gets here; the setting stays where it was.
        Boites::Appli(QStringLiteral("La mise à jour de la base s'est arrêtée : la table %1 n'a pas pu être créée.\n%2")
                          .arg(e.table, e.erreur.description()),
                      QMessageBox::Ok, QMessageBox::Critical);
    }
}

QString RechercheVerBase()
{
    QString resultat = QStringLiteral("Version 1.00");
    if (!OuvreRequete(QStringLiteral("RechercheVerBase"), QStringLiteral("SELECT * FROM INFO;")))
        return resultat;
    FermeRequeteEnSortie fermeture;
    try {
        g_pAccesBase->m_pRecordset->MoveLast();
        resultat = QStringLiteral("Version : ") + g_pAccesBase->m_pRecordset->Texte(QStringLiteral("Version Base"));
    } catch (const DbError&) {
        // No row: the file predates the version row.
    }
    return resultat;
}

namespace MajBase {

void FixeLanceur(Lanceur lanceur) { lanceurImpose() = std::move(lanceur); }

QString CheminCompagnon(const QString& nom) { return Programme::Dossier() + QLatin1Char('/') + nom; }

} // namespace MajBase
