/*
 * Describes the cellar database as fixed data and turns it into SQLite statements: four base
 * tables, then ordered upgrade steps whose actions add columns, tables or indexes. TablesVers
 * replays the column and table actions in memory up to a version. CreeBase replays the same
 * actions on a new file inside one transaction, writes the INFO row, runs any extra script files,
 * and deletes the file when a DbError is thrown. Versions, EtapeVers and IndexProgramme all read
 * the same step list, so its order is the schema order.
 */
#include "core/db/schema.h"

#include "core/db/dberreur.h"
#include "core/db/sqlinterne.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace Schema {

namespace {

Champ texte(const QString& nom, int taille) { return {nom, Genre::Texte, taille}; }
Champ entier(const QString& nom) { return {nom, Genre::Entier, 0}; }
Champ cle(const QString& nom) { return {nom, Genre::Cle, 0}; }
// The numbers of a purchase, held to what its entry takes.
Champ compte(const QString& nom) { return {nom, Genre::Entier, 0, 0, CompteMax}; }
// A bottle count is stored as a real but marked entiere, so only whole values from 0 to CompteMax
// pass.
Champ bouteilles(const QString& nom) { return {nom, Genre::Reel, 0, 0, CompteMax, true}; }
Champ montant(const QString& nom) { return {nom, Genre::Reel, 0, 0, MontantMax}; }

// These builders fill the Action members in declaration order (genre, table, champ, definition,
// sql) and leave the members their kind does not use empty.
Action ajout(const QString& table, const Champ& c) { return {Action::AjoutColonne, table, c, {}, {}}; }
Action table(const Table& t) { return {Action::CreeTable, t.nom, {}, t, {}}; }
Action index(const QString& table, const QString& sql) { return {Action::CreeIndex, table, {}, {}, sql}; }

// Only a text's length limit reaches the column definition; the min, max and entiere bounds of a
// Champ are not written into the SQL. For example, texte("Etat", 10) gives "[Etat] TEXT COLLATE
// NOCASE CHECK(length([Etat]) <= 10)".
QString colonne(const Champ& c)
{
    const QString nom = SqlInterne::Crochets(c.nom);
    switch (c.genre) {
    case Genre::Cle: return nom + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
    case Genre::Entier: return nom + QStringLiteral(" INTEGER");
    case Genre::Reel: return nom + QStringLiteral(" DOUBLE");
    case Genre::Texte: break;
    }
    QString s = nom + QStringLiteral(" TEXT COLLATE NOCASE");
    if (c.taille > 0)
        s += QStringLiteral(" CHECK(length(%1) <= %2)").arg(nom).arg(c.taille);
    return s;
}

} // namespace

// The function-local static is built on the first call and lives for the whole program, so callers
// may keep the reference it returns.
const QVector<Table>& TablesBase()
{
    // The base columns have no size of their own in the first version; these
    // hold what the entry fields accept.
    static const QVector<Table> t = {
        {QStringLiteral("CAVE"),
         {cle(QStringLiteral("Index")), texte(QStringLiteral("Nom vin"), 255), entier(QStringLiteral("RelType")),
          texte(QStringLiteral("Proprietaire"), 255), texte(QStringLiteral("Cru"), 255),
          compte(QStringLiteral("Millesime")), bouteilles(QStringLiteral("Nbr Achat")), compte(QStringLiteral("Stock")),
          montant(QStringLiteral("Prix Achat")), texte(QStringLiteral("Date Achat"), 20),
          compte(QStringLiteral("Cote"))}},
        {QStringLiteral("TYPEVIN"),
         {cle(QStringLiteral("Index")), texte(QStringLiteral("Type"), 100), texte(QStringLiteral("Appellation"), 100),
          texte(QStringLiteral("Etat"), 10)}},
        {QStringLiteral("CRUS"), {texte(QStringLiteral("Nom"), 255)}},
        {QStringLiteral("ANNEES"), {texte(QStringLiteral("Type"), 10), texte(QStringLiteral("Cote"), 10)}},
    };
    return t;
}

// Each step's actions run in the listed order. A CreeIndex action names its table and comes after
// the CreeTable of that table.
const QVector<Etape>& Etapes()
{
    static const QVector<Etape> e = {
        {QStringLiteral("2.00"),
         QStringLiteral("10/10/2002"),
         {ajout(QStringLiteral("CAVE"), texte(QStringLiteral("Contenance"), 50)),
          ajout(QStringLiteral("CAVE"), texte(QStringLiteral("Cepage"), 50)),
          ajout(QStringLiteral("CAVE"), texte(QStringLiteral("Filler"), 50)),
          ajout(QStringLiteral("CAVE"), texte(QStringLiteral("Filler1"), 50)),
          ajout(QStringLiteral("CAVE"), texte(QStringLiteral("Filler2"), 50)),
          table({QStringLiteral("INFO"),
                 {texte(QStringLiteral("Version Base"), 10), texte(QStringLiteral("Date"), 20),
                  texte(QStringLiteral("Proprietaire"), 50)}}),
          table({QStringLiteral("RAYONNAGE"),
                 {entier(QStringLiteral("Relation")), entier(QStringLiteral("Casier")),
                  entier(QStringLiteral("Coordonnees X")), entier(QStringLiteral("Coordonnees Y"))}})}},
        {QStringLiteral("3.00"),
         QStringLiteral("11/11/2005"),
         {ajout(QStringLiteral("CAVE"), texte(QStringLiteral("Images"), 255))}},
        {QStringLiteral("5.00"),
         QStringLiteral("01/01/2006"),
         {ajout(QStringLiteral("TYPEVIN"), texte(QStringLiteral("Raisin"), 200)),
          ajout(QStringLiteral("TYPEVIN"), texte(QStringLiteral("Garde"), 15)),
          ajout(QStringLiteral("TYPEVIN"), texte(QStringLiteral("Terroir"), 100)),
          ajout(QStringLiteral("TYPEVIN"), texte(QStringLiteral("Caracteres"), 255)),
          ajout(QStringLiteral("TYPEVIN"), texte(QStringLiteral("Millesimesremarquables"), 200)),
          ajout(QStringLiteral("TYPEVIN"), texte(QStringLiteral("RelPlats"), 100)),
          ajout(QStringLiteral("TYPEVIN"), texte(QStringLiteral("Superficie"), 20)),
          ajout(QStringLiteral("TYPEVIN"), texte(QStringLiteral("Temperature"), 10)),
          table({QStringLiteral("PLATS"), {cle(QStringLiteral("IndexPlats")), texte(QStringLiteral("Plat"), 155)}}),
          index(QStringLiteral("PLATS"), QStringLiteral("CREATE UNIQUE INDEX IndexPlats ON PLATS (IndexPlats)")),
          table({QStringLiteral("DOMAINES"),
                 {texte(QStringLiteral("Domaine"), 255), texte(QStringLiteral("Type"), 55)}})}},
        {QStringLiteral("6.00"),
         QStringLiteral("06/01/2007"),
         {ajout(QStringLiteral("TYPEVIN"), texte(QStringLiteral("Nic"), 3)),
          table({QStringLiteral("PAYS"), {texte(QStringLiteral("Pays"), 60), texte(QStringLiteral("Nic"), 3)}})}},
    };
    return e;
}

const QVector<NomUnique>& NomsUniques()
{
    // The growths: index CrusNom of every file.
    static const QVector<NomUnique> n = {{"CRUS", "Nom"}};
    return n;
}

const QStringList& IndexLecture()
{
    static const QStringList i = {
        QStringLiteral("CREATE INDEX IF NOT EXISTS CaveTypeMillesime ON CAVE (RelType, Millesime)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS RayonnageCase ON RAYONNAGE (Casier, [Coordonnees X], "
                       "[Coordonnees Y])"),
    };
    return i;
}

QString SqlIndexCrus() { return QStringLiteral("CREATE UNIQUE INDEX CrusNom ON CRUS (Nom)"); }

// The list has the CrusNom index first, then each step's CreeIndex statement, then the read
// indexes: four statements with the steps shown here.
QStringList IndexProgramme()
{
    QStringList i{SqlIndexCrus()};
    for (const Etape& e : Etapes())
        for (const Action& a : e.actions)
            if (a.genre == Action::CreeIndex)
                i << a.sql;
    return i + IndexLecture();
}

// Linear search over the steps; "base" is not a step, so it gives nullptr, as does any unknown
// label. The pointer stays valid because it points into the static vector.
const Etape* EtapeVers(const QString& version)
{
    for (const Etape& e : Etapes())
        if (e.version == version)
            return &e;
    return nullptr;
}

// Columns appear in the order of t.champs; for example, CRUS gives "CREATE TABLE [CRUS] ([Nom]
// TEXT COLLATE NOCASE CHECK(length([Nom]) <= 255))".
QString SqlCreeTable(const Table& t)
{
    QStringList cols;
    for (const Champ& c : t.champs)
        cols << colonne(c);
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(SqlInterne::Crochets(t.nom), cols.join(QStringLiteral(", ")));
}

QString SqlAjoutColonne(const QString& table, const Champ& c)
{
    return QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(SqlInterne::Crochets(table), colonne(c));
}

QString SqlAction(const Action& a)
{
    switch (a.genre) {
    case Action::AjoutColonne: return SqlAjoutColonne(a.table, a.champ);
    case Action::CreeTable: return SqlCreeTable(a.definition);
    case Action::CreeIndex: return a.sql;
    }
    return QString();
}

QStringList Versions()
{
    // "base" comes first, followed by each step's label in schema order.
    QStringList v{QStringLiteral("base")};
    for (const Etape& e : Etapes())
        v << e.version;
    return v;
}

// Starts from a copy of the base tables and applies each CreeTable and AjoutColonne action;
// CreeIndex actions do not change the tables. It stops after the step whose label matches, so a
// label that matches no step replays every step. For example, "3.00" gives six tables, with CAVE
// grown from 11 to 17 columns.
QVector<Table> TablesVers(const QString& version)
{
    QVector<Table> tables = TablesBase();
    if (version == QLatin1String("base"))
        return tables;
    for (const Etape& e : Etapes()) {
        for (const Action& a : e.actions) {
            if (a.genre == Action::CreeTable) {
                tables << a.definition;
            } else if (a.genre == Action::AjoutColonne) {
                for (Table& t : tables)
                    if (t.nom == a.table)
                        t.champs << a.champ;
            }
        }
        if (e.version == version)
            break;
    }
    return tables;
}

QStringList Instructions(const QString& script)
{
    QStringList res;
    QString courant;
    bool dansTexte = false;
    for (int i = 0; i < script.size(); ++i) {
        const QChar c = script.at(i);
        // A "--" outside quotes skips to the newline. The loop's ++i then passes that newline, and
        // a '\n' is added in its place so the words on either side stay apart.
        if (!dansTexte && c == QLatin1Char('-') && i + 1 < script.size() && script.at(i + 1) == QLatin1Char('-')) {
            while (i < script.size() && script.at(i) != QLatin1Char('\n'))
                ++i;
            courant += QLatin1Char('\n');
            continue;
        }
        // A doubled quote ('') toggles twice, so an escaped quote inside a text leaves dansTexte
        // as it was. For example, "a;'x;y';" splits into "a" and "'x;y'".
        if (c == QLatin1Char('\''))
            dansTexte = !dansTexte;
        // Empty statements such as ";;" are dropped.
        if (c == QLatin1Char(';') && !dansTexte) {
            if (!courant.trimmed().isEmpty())
                res << courant.trimmed();
            courant.clear();
            continue;
        }
        courant += c;
    }
    // A last statement with no closing ";" is still kept.
    if (!courant.trimmed().isEmpty())
        res << courant.trimmed();
    return res;
}

void CreeBase(const QString& chemin, const QString& version, const QStringList& fichiersSql)
{
    // An empty version means "base". The version and the path are both checked before anything
    // touches the disk, and an existing file is refused, so the cleanup on failure only ever
    // deletes a file this call made.
    const QString v = version.isEmpty() ? QStringLiteral("base") : version;
    if (!Versions().contains(v))
        throw DbError(DbError::Nature::Autre, QStringLiteral("Version de schéma inconnue : %1").arg(version));
    if (QFileInfo::exists(chemin))
        throw DbError(DbError::Nature::Autre, QStringLiteral("Le fichier existe déjà : %1").arg(chemin));

    // The connection name carries the address of chemin, so it differs from the program's fixed
    // connection names and from other calls on other path objects.
    const QString connexion = QStringLiteral("tonnelix-creation-%1").arg(quintptr(&chemin));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connexion);
        db.setDatabaseName(chemin);
        try {
            if (!db.open())
                throw SqlInterne::Erreur(db.lastError());
            QSqlQuery q(db);
            // Everything up to COMMIT is one transaction, so a failed statement leaves no partly
            // built schema behind.
            SqlInterne::Execute(q, QStringLiteral("BEGIN"), {});
            for (const Table& t : TablesBase())
                SqlInterne::Execute(q, SqlCreeTable(t), {});
            // Growth names are unique, without regard to case: the growth entry
            // counts on the database to refuse a second one.
            SqlInterne::Execute(q, SqlIndexCrus(), {});
            // derniere stays null for "base", and then no INFO row is written, because the INFO
            // table only comes with step 2.00.
            const Etape* derniere = nullptr;
            if (v != QLatin1String("base")) {
                for (const Etape& e : Etapes()) {
                    for (const Action& a : e.actions)
                        SqlInterne::Execute(q, SqlAction(a), {});
                    derniere = &e;
                    if (e.version == v)
                        break;
                }
            }
            if (derniere)
                SqlInterne::Execute(
                    q, QStringLiteral("INSERT INTO INFO ([Version Base], Date, Proprietaire) VALUES (?, ?, ?)"),
                    {derniere->version, derniere->date, QString::fromLatin1(Auteur)});
            // The script files run inside the same transaction after the schema is built. An
            // unreadable file throws, which leads to the cleanup below.
            for (const QString& f : fichiersSql) {
                QFile fichier(f);
                if (!fichier.open(QIODevice::ReadOnly))
                    throw DbError(DbError::Nature::Autre, QStringLiteral("Fichier illisible : %1").arg(f));
                for (const QString& instruction : Instructions(QString::fromUtf8(fichier.readAll())))
                    SqlInterne::Execute(q, instruction, {});
            }
            SqlInterne::Execute(q, QStringLiteral("COMMIT"), {});
        } catch (const DbError&) {
            db.close();
            // The handle is reset first so that removeDatabase finds no handle still open;
            // removing the file then also discards the transaction that was never committed.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(connexion);
            QFile::remove(chemin);
            throw;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connexion);
}

} // namespace Schema
