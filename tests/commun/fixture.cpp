/*
 * Gives the tests their shared tools: cellar files, database helpers, guards that change the
 * settings, the clock, the file size limit or the program's exit for one scope, and handling of
 * dialogs and message boxes. FichierBase copies a template that Modele builds once per process for
 * each version and starter choice. BaseOuverte points g_pAccesBase and ParaDB at that copy. The
 * row helpers, Valeur, Compte and CaveVivante all go through that global, so they need an open
 * base or a running program. Each guard undoes its change in its destructor. BoitesReelles and
 * QuandDialogue poll the active modal widget every 20 ms and act on the real windows.
 */
#include "commun/fixture.h"

#include "core/db/majbase.h"
#include "core/db/schema.h"
#include "core/services/horloge.h"
#include "core/services/profil.h"
#include "core/services/programme.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHash>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSet>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QWidget>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace Fixture {

// Every key of the program's settings is removed and then synced, so the store on disk is empty
// before the next read as well.
void EffaceReglages()
{
    QSettings s(Profil::Organisation, Profil::Application);
    s.clear();
    s.sync();
}

// An empty array means the file is missing or cannot be opened, so a test can compare the bytes
// before and after a run.
QByteArray FichierReglages()
{
    QFile f(QSettings(Profil::Organisation, Profil::Application).fileName());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// m_dossier is the directory that holds the settings file, not the file itself.
ReglagesBloques::ReglagesBloques()
    : m_dossier(QFileInfo(QSettings(Profil::Organisation, Profil::Application).fileName()).absolutePath())
{
    EffaceReglages();
    // The directory is replaced by a plain file at its path, so nothing can later be written
    // beneath it; the destructor deletes that file.
    QDir(m_dossier).removeRecursively();
    // The parent is created first; without it the placeholder file could not be opened.
    QDir().mkpath(QFileInfo(m_dossier).absolutePath());
    QFile bouchon(m_dossier);
    if (!bouchon.open(QIODevice::WriteOnly))
        qFatal("ReglagesBloques: %s", qPrintable(bouchon.errorString()));
}

// Only the placeholder file is removed.
ReglagesBloques::~ReglagesBloques() { QFile::remove(m_dossier); }

void AbimeReglages()
{
    // The file is truncated and then filled with 2048 pseudo-random bytes, with its directory made
    // first if needed.
    QFile f(QSettings(Profil::Organisation, Profil::Application).fileName());
    QDir().mkpath(QFileInfo(f).absolutePath());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("AbimeReglages: %s", qPrintable(f.errorString()));
    // The fixed seed 31 writes the same bytes on every run, so a failure can be reproduced.
    QRandomGenerator hasard(31);
    QByteArray octets(2048, '\0');
    // fillRange writes 32-bit words, so it takes size()/4 of them: 512 words for the 2048 bytes.
    hasard.fillRange(reinterpret_cast<quint32*>(octets.data()), octets.size() / 4);
    f.write(octets);
}

// m_chemin is the settings file's own path.
ReglagesIllisibles::ReglagesIllisibles() : m_chemin(QSettings(Profil::Organisation, Profil::Application).fileName())
{
    EffaceReglages();
    QFile::remove(m_chemin);
    // A directory at the file's own path cannot be opened as a file; the destructor removes it
    // recursively.
    if (!QDir().mkpath(m_chemin))
        qFatal("ReglagesIllisibles: %s", qPrintable(m_chemin));
}

ReglagesIllisibles::~ReglagesIllisibles() { QDir(m_chemin).removeRecursively(); }

DisquePlein::DisquePlein()
{
    // The current soft limit and the previous SIGXFSZ handler are kept so the destructor can put
    // both back.
    rlimit l{};
    getrlimit(RLIMIT_FSIZE, &l);
    m_limite = l.rlim_cur;
    // Beyond the limit a write fails with EFBIG instead of killing the
    // process.
    m_signal = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is set to 0, so any write that grows a file fails; the hard limit stays,
    // which lets the destructor raise the soft limit again.
    l.rlim_cur = 0;
    if (setrlimit(RLIMIT_FSIZE, &l) != 0)
        qFatal("DisquePlein: setrlimit");
}

// The clock stays fixed at the instant for the guard's life; the destructor hands Horloge::Fixe a
// null QDateTime.
HorlogeFixee::HorlogeFixee(const QDateTime& instant) { Horloge::Fixe(instant); }

HorlogeFixee::~HorlogeFixee() { Horloge::Fixe(QDateTime()); }

// Moves the fixed instant while the guard lives; the destructor still undoes it.
void HorlogeFixee::Fixe(const QDateTime& instant) { Horloge::Fixe(instant); }

DisquePlein::~DisquePlein()
{
    rlimit l{};
    getrlimit(RLIMIT_FSIZE, &l);
    // The soft limit read at construction is restored first, then the previous handler.
    l.rlim_cur = rlim_t(m_limite);
    setrlimit(RLIMIT_FSIZE, &l);
    std::signal(SIGXFSZ, m_signal);
}

namespace {

// A cellar file of each kind is made once in a test process, then copied:
// making one (the schema, the starter rows) takes far longer than a copy.
QString Modele(const QString& version, bool depart)
{
    // Static: one directory and one cache per test process, and the templates last until the
    // process ends.
    static QTemporaryDir dossier;
    static QHash<QString, QString> faits;
    // The key is, for example, "6.00+depart" or "6.00", so the starter and the empty file of one
    // version are separate templates.
    const QString cle = version + (depart ? QStringLiteral("+depart") : QString());
    if (const auto it = faits.constFind(cle); it != faits.constEnd())
        return *it;
    // Numbered by the cache size: the first template is modele0.mdb and the second modele1.mdb, so
    // no two templates share a path.
    const QString chemin = dossier.path() + QStringLiteral("/modele%1.mdb").arg(faits.size());
    QStringList sql;
    if (depart) {
        // The three starter scripts are passed in this order: typevin, crus, annees.
        const QString starter = QStringLiteral(TONNELIX_STARTER_DIR);
        sql << starter + QStringLiteral("/typevin.sql") << starter + QStringLiteral("/crus.sql")
            << starter + QStringLiteral("/annees.sql");
    }
    Schema::CreeBase(chemin, version, sql);
    // Wine types of a file that has country codes get France's.
    if (depart && Schema::Versions().indexOf(version) >= Schema::Versions().indexOf(QStringLiteral("6.00"))) {
        // Its own connection, ended with the block before the path is cached and first copied.
        CAccesBase b(chemin, 1);
        b.Execute(QStringLiteral("UPDATE TYPEVIN SET Nic = 'FR'"));
    }
    faits.insert(cle, chemin);
    return chemin;
}

} // namespace

FichierBase::FichierBase(const QString& version, bool depart)
{
    // Each FichierBase has its own temporary directory, so the name can be the same every time.
    m_chemin = m_dossier.path() + QStringLiteral("/Tonnelix.mdb");
    // QFile::copy refuses to overwrite; the fresh directory means the destination never exists
    // yet.
    if (!QFile::copy(Modele(version, depart), m_chemin))
        qFatal("cannot copy the cellar file to %s", qPrintable(m_chemin));
}

BaseOuverte::BaseOuverte(const QString& version, bool depart) : FichierBase(version, depart)
{
    // A connection left by an earlier fixture is deleted first, so one global connection at a time
    // names the file.
    delete g_pAccesBase;
    // The destructor clears both ParaDB and g_pAccesBase.
    ParaDB = Chemin();
    g_pAccesBase = new CAccesBase(Chemin(), 1);
}

BaseOuverte::~BaseOuverte()
{
    delete g_pAccesBase;
    g_pAccesBase = nullptr;
    ParaDB.clear();
}

int AjouteType(const QString& type, const QString& appellation, const QString& etat, const QString& nic)
{
    // Files without a Nic column in TYPEVIN get the three-column insert, and nic is dropped for
    // them.
    if (g_pAccesBase->Colonnes(QStringLiteral("TYPEVIN")).contains(QStringLiteral("Nic"), Qt::CaseInsensitive))
        g_pAccesBase->Execute(QStringLiteral("INSERT INTO TYPEVIN (Type, Appellation, Etat, Nic) VALUES (?, ?, ?, ?)"),
                              {type, appellation, etat, nic});
    else
        g_pAccesBase->Execute(QStringLiteral("INSERT INTO TYPEVIN (Type, Appellation, Etat) VALUES (?, ?, ?)"),
                              {type, appellation, etat});
    // The value returned is max([Index]) read after the insert, taken as the new row's index.
    return g_pAccesBase->Valeur(QStringLiteral("SELECT max([Index]) FROM TYPEVIN")).toInt();
}

int AjouteAchat(const Achat& a)
{
    // The column and its placeholder are added together, so the list has 10 or 11 entries on both
    // sides.
    const bool contenance =
        g_pAccesBase->Colonnes(QStringLiteral("CAVE")).contains(QStringLiteral("Contenance"), Qt::CaseInsensitive);
    QString sql =
        QStringLiteral("INSERT INTO CAVE ([Nom vin], RelType, Proprietaire, Cru, Millesime, [Nbr Achat], Stock, "
                       "[Prix Achat], [Date Achat], Cote%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?%2)")
            .arg(contenance ? QStringLiteral(", Contenance") : QString(),
                 contenance ? QStringLiteral(", ?") : QString());
    // The values are in the same order as the column list above.
    QVariantList v{a.nom, a.relType, a.proprietaire, a.cru, a.millesime, a.nbAchat, a.stock, a.prix, a.date, a.cote};
    if (contenance)
        v << a.contenance;
    g_pAccesBase->Execute(sql, v);
    return g_pAccesBase->Valeur(QStringLiteral("SELECT max([Index]) FROM CAVE")).toInt();
}

void AjoutePays(const QString& nic, const QString& pays)
{
    g_pAccesBase->Execute(QStringLiteral("INSERT INTO PAYS (Pays, Nic) VALUES (?, ?)"), {pays, nic});
}

bool ExecuteAPart(const QString& chemin, const QStringList& sql)
{
    bool ok = true;
    {
        // The fixed name "a-part" keeps this connection apart from the program's own; the inner
        // block destroys db before removeDatabase, which Qt requires.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("a-part"));
        db.setDatabaseName(chemin);
        ok = db.open();
        for (const QString& s : sql) {
            // The loop stops at the first failure: ok stays false and names that statement in the
            // warning.
            if (!ok)
                break;
            QSqlQuery q(db);
            ok = q.exec(s);
            if (!ok)
                qWarning("%s: %s", qPrintable(s), qPrintable(q.lastError().text()));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("a-part"));
    return ok;
}

QString CaveVivante(const QStringList& avant)
{
    // The row goes in through the program's connection; the read below goes through an outside
    // sqlite3 process.
    Achat a;
    a.nom = QStringLiteral("Vivante");
    AjouteAchat(a);
    const QString chemin = g_pAccesBase->Chemin();
    QProcess sqlite3;
    sqlite3.start(
        QStringLiteral("sqlite3"),
        {QStringLiteral("-batch"), chemin,
         QStringLiteral("SELECT group_concat([Nom vin], ',') FROM (SELECT [Nom vin] FROM CAVE ORDER BY rowid); "
                        "PRAGMA quick_check;")});
    // A start failure, a 30 s timeout or a non-zero exit returns sqlite3's stderr prefixed with
    // "sqlite3: ".
    if (!sqlite3.waitForFinished(30000) || sqlite3.exitCode() != 0)
        return QStringLiteral("sqlite3: ") + QString::fromUtf8(sqlite3.readAllStandardError());
    const QString lu = QString::fromUtf8(sqlite3.readAllStandardOutput()).trimmed();
    // With avant {"A","B"} the expected output is "A,B,Vivante\nok"; a match returns an empty
    // string, otherwise what was read.
    const QString attendu = (avant + QStringList{a.nom}).join(QLatin1Char(',')) + QStringLiteral("\nok");
    return lu == attendu ? QString() : lu;
}

QVariant Valeur(const QString& sql, const QVariantList& valeurs) { return g_pAccesBase->Valeur(sql, valeurs); }

// The table name is bracket-quoted but not bound, so it must be a plain table name.
int Compte(const QString& table)
{
    return g_pAccesBase->Valeur(QStringLiteral("SELECT count(*) FROM [%1]").arg(table)).toInt();
}

int Verrous(const QString& chemin, qint64 pid)
{
    // Returns -1 when the file is missing; when pid is 0 or less, the process read is this one.
    struct stat cible {};
    if (::stat(QFile::encodeName(chemin).constData(), &cible) != 0)
        return -1;
    // Each descriptor's entry in /proc/PID/fdinfo lists the locks taken
    // through it, printed under the file's own lock list: a reading that no
    // other process's locking can shift. /proc/locks is the whole system's
    // list, read a page at a time, and under the locking of parallel tests
    // a reading of it skips or repeats lines.
    const QString processus = QStringLiteral("/proc/") + (pid > 0 ? QString::number(pid) : QStringLiteral("self"));
    const QDir fds(processus + QStringLiteral("/fd"));
    if (!fds.exists())
        return -1;
    QSet<QByteArray> verrous;
    for (const QString& fd : fds.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        struct stat st {};
        // Descriptors match by device and inode, so a file opened through another path still
        // counts.
        if (::stat(QFile::encodeName(fds.filePath(fd)).constData(), &st) != 0 || st.st_dev != cible.st_dev
            || st.st_ino != cible.st_ino)
            continue;
        QFile info(processus + QStringLiteral("/fdinfo/") + fd);
        if (!info.open(QIODevice::ReadOnly))
            continue; // closed since it was listed
        for (const QByteArray& ligne : info.readAll().split('\n')) {
            // "lock:\t1: POSIX  ADVISORY  READ 1234 fe:00:56 128 128": the
            // same lock listed under two descriptors of one open file is
            // counted once (a process's POSIX locks never overlap).
            const QList<QByteArray> c = ligne.simplified().split(' ');
            if (c.size() >= 9 && c.at(0) == "lock:" && c.at(2) == "POSIX")
                verrous.insert(c.at(4) + ' ' + c.at(7) + ' ' + c.at(8));
        }
    }
    return int(verrous.size());
}

bool ListeAvecGenre(const QFileDialog* dlg, const QStringList& chemins)
{
    // With no QFileSystemModel, as in a dialog that does not use Qt's own widget, the answer is
    // false.
    const QFileSystemModel* modele = dlg->findChild<QFileSystemModel*>();
    if (!modele)
        return false;
    for (const QString& chemin : chemins) {
        const QModelIndex i = modele->index(chemin);
        // The kind is the model's third column.
        if (!i.isValid() || modele->data(i, Qt::DecorationRole).isNull()
            || modele->data(modele->index(i.row(), 2, i.parent())).toString().isEmpty())
            return false;
    }
    return true;
}

Repondeur::Repondeur()
{
    // Each message request is recorded. The answer is the next queued one, else Ok when offered,
    // else Yes, else NoButton. For example, a Yes|No box with an empty queue gets Yes.
    Boites::FixeRepondeurMessage([this](const Boites::Demande& d) {
        boites << d;
        if (!reponses.isEmpty())
            return reponses.dequeue();
        if (d.boutons & QMessageBox::Ok)
            return QMessageBox::Ok;
        if (d.boutons & QMessageBox::Yes)
            return QMessageBox::Yes;
        return QMessageBox::NoButton;
    });
    Boites::FixeRepondeurFichier([this](const Boites::DemandeFichier& d) {
        fichiersDemandes << d;
        // A file request with an empty queue gets an empty string.
        return fichiers.isEmpty() ? QString() : fichiers.dequeue();
    });
    Boites::FixeRepondeurNavigateur([this](const QUrl& u) {
        adresses << u;
        return navigateurOk;
    });
}

Repondeur::~Repondeur()
{
    // The lambdas capture this, so empty handlers are set back before the Repondeur goes.
    Boites::FixeRepondeurMessage({});
    Boites::FixeRepondeurFichier({});
    Boites::FixeRepondeurNavigateur({});
}

QStringList Repondeur::Textes() const
{
    QStringList t;
    for (const Boites::Demande& d : boites)
        t << d.texte;
    return t;
}

// navigateurOk is not reset.
void Repondeur::Vide()
{
    boites.clear();
    reponses.clear();
    fichiersDemandes.clear();
    fichiers.clear();
    adresses.clear();
}

Terminaison::Terminaison()
{
    // The program's exit becomes a FinProcessus exception that carries the code, which a test can
    // catch instead of the process ending.
    Programme::FixeTerminaison([](int code) { throw FinProcessus{code}; });
}

Terminaison::~Terminaison() { Programme::FixeTerminaison({}); }

void CompagnonsFictifs()
{
    // Every launch request reports success and ignores both of its arguments.
    MajBase::FixeLanceur([](const QString&, const QString&) { return true; });
}

QString Capture(QWidget* w, const QString& nom)
{
    // Screenshots go to "captures" beside the test executable; a repeated name overwrites the
    // earlier file.
    const QString dossier = QCoreApplication::applicationDirPath() + QStringLiteral("/captures");
    QDir().mkpath(dossier);
    const QString chemin = dossier + QLatin1Char('/') + nom + QStringLiteral(".png");
    w->grab().save(chemin);
    return chemin;
}

// courante is a QPointer, so it becomes null if that modal is deleted.
struct BoitesReelles::Etat {
    QTimer timer;
    QPointer<QWidget> courante;
    QElapsedTimer depuis;
};

BoitesReelles::BoitesReelles(int attenteMs) : m_etat(std::make_unique<Etat>())
{
    m_etat->timer.setInterval(20);
    QObject::connect(&m_etat->timer, &QTimer::timeout, [this, attenteMs] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        // A modal is recorded once, on the first tick it is seen. A message box records its title,
        // its text and its parent's class; any other modal records its title and its own class.
        // Its capture is named after the count, for example "x-3" for the third.
        if (modal != m_etat->courante) {
            m_etat->courante = modal;
            m_etat->depuis.start();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                QWidget* parent = box->parentWidget();
                vues << Vue{box->windowTitle(), box->text(),
                            parent ? QString::fromLatin1(parent->metaObject()->className()) : QString()};
            } else {
                vues << Vue{modal->windowTitle(), QString(), QString::fromLatin1(modal->metaObject()->className())};
            }
            if (!capture.isEmpty())
                Capture(modal, QStringLiteral("%1-%2").arg(capture).arg(vues.size()));
        }
        // Nothing is answered while a splash screen shows.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowType() == Qt::SplashScreen && w->isVisible())
                return;
        // attenteMs counts from when this modal was first seen, leaving a test time to look at it.
        if (m_etat->depuis.elapsed() < attenteMs)
            return;
        auto* box = qobject_cast<QMessageBox*>(modal);
        // A dialog other than a message box is rejected; any other modal is left alone.
        if (!box) {
            if (auto* dlg = qobject_cast<QDialog*>(modal))
                dlg->reject();
            return;
        }
        // Buttons are tried in order: the queued answer, then Ok, then Yes, then the first button.
        // For example, a Yes/No question with an empty queue gets Yes.
        QAbstractButton* bouton = nullptr;
        if (!reponses.isEmpty())
            bouton = box->button(reponses.dequeue());
        if (!bouton)
            bouton = box->button(QMessageBox::Ok);
        if (!bouton)
            bouton = box->button(QMessageBox::Yes);
        if (!bouton && !box->buttons().isEmpty())
            bouton = box->buttons().constFirst();
        if (bouton)
            QTest::mouseClick(bouton, Qt::LeftButton);
    });
    m_etat->timer.start();
}

BoitesReelles::~BoitesReelles() = default;

QStringList BoitesReelles::Textes() const
{
    QStringList t;
    for (const Vue& v : vues)
        t << v.texte;
    return t;
}

void QuandDialogue(std::function<bool(QWidget*)> f, int delaiMaxMs)
{
    // Owned by the application: a wait that the last test leaves pending
    // goes with it at the end, f and what f holds with it.
    auto* timer = new QTimer(qApp);
    // Shared, because each copy of the lambda must read the same start.
    auto debut = std::make_shared<QElapsedTimer>();
    debut->start();
    // The test (and its row) that waits: f may hold references to its locals,
    // so it is never called once another test runs.
    const QByteArray fonction = QTest::currentTestFunction();
    const QByteArray ligne = QTest::currentDataTag();
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, f, debut, delaiMaxMs, fonction, ligne] {
        // deleteLater, because fin runs inside the timer's own timeout.
        auto fin = [timer] {
            timer->stop();
            timer->deleteLater();
        };
        // Once the test function or data row has changed, the timer ends without calling f.
        if (fonction != QTest::currentTestFunction() || ligne != QTest::currentDataTag())
            return fin();
        QWidget* modal = QApplication::activeModalWidget();
        // When f returns false the polling goes on; a modal that f ignored stays open.
        if (modal && modal->isVisible() && f(modal))
            return fin();
        // With no modal showing at the deadline, the wait ends without a failure.
        if (debut->elapsed() > delaiMaxMs) {
            fin();
            // A dialog left open would hold the test in its exec() until
            // ctest ends it: the test fails here and the dialog goes.
            if (modal && modal->isVisible()) {
                QTest::qFail(qPrintable(QStringLiteral("dialogue « %1 » (%2) non traité après %3 ms")
                                            .arg(modal->windowTitle(), QLatin1String(modal->metaObject()->className()))
                                            .arg(delaiMaxMs)),
                             __FILE__, __LINE__);
                if (auto* d = qobject_cast<QDialog*>(modal))
                    d->reject();
                else
                    modal->close();
            }
        }
    });
    timer->start();
}

bool LanceAide(QProcess& p, const QString& programme, const QStringList& arguments, const QByteArray& signal)
{
    // The helper's stderr goes to the test's own output; stdout is read below.
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationDirPath() + QLatin1Char('/') + programme, arguments);
    if (!p.waitForStarted(10000)) {
        QTest::qFail(qPrintable(p.errorString()), __FILE__, __LINE__);
        return false;
    }
    QByteArray sortie;
    // The signal may come split across reads, so the output is gathered and searched whole. Each
    // wait allows 30 s of silence, and the loop ends when the output ends.
    while (!sortie.contains(signal) && p.waitForReadyRead(30000))
        sortie += p.readAllStandardOutput();
    if (!sortie.contains(signal)) {
        // The failure message is everything read, so the log shows where the helper stopped.
        QTest::qFail(sortie.constData(), __FILE__, __LINE__);
        return false;
    }
    return true;
}

} // namespace Fixture
