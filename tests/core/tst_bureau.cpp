// The real program on a desktop of its own, under a window manager: a
// virtual screen (Xvfb, on a display number it picks itself), openbox on
// it, and Tonnelix started there on a temporary cellar. What the window
// manager does with the program's windows is read where it keeps it (the
// properties of the windows and of the root window, with xprop and
// xwininfo), keys are typed with xdotool, and what the screen shows is read
// from the virtual screen's frame buffer. The splash stands above the frame
// and is seen, without taking the keyboard; after every dialog and box the
// frame has the keyboard again; the frame shown normal lies whole on the
// screen.
#include "commun/fixture.h"
#include "commun/testmain.h"
#include "core/app/splashwnd.h"
#include "core/services/profil.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace {

using Id = quint32;

// One desktop: the virtual screen, openbox, the program.
class Bureau {
public:
    explicit Bureau(const QSize& taille) : m_taille(taille), m_cave(QStringLiteral("6.00"), true) {}
    ~Bureau()
    {
        for (QProcess* p : {&m_programme, &m_openbox, &m_xvfb}) {
            if (p->state() == QProcess::NotRunning)
                continue;
            p->terminate();
            if (!p->waitForFinished(10000)) {
                p->kill();
                p->waitForFinished(10000);
            }
        }
    }

    // The screen, openbox, then the program, on its cellar, as a user starts
    // it: the splash shows, and stays splashMs (its own delay when 0).
    // False, with the reason in Erreur, when one of them cannot start.
    bool Demarre(int splashMs = 0);
    const QString& Erreur() const { return m_erreur; }
    const Fixture::FichierBase& Cave() const { return m_cave; }

    // The output of an X tool run on this desktop.
    QString X(const QString& outil, const QStringList& arguments) const
    {
        QProcess p;
        p.setProcessEnvironment(environnementX());
        p.start(outil, arguments);
        if (!p.waitForFinished(30000))
            p.kill();
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // The program's windows, from the bottom of the stacking order up.
    QList<Id> Pile() const
    {
        return ids(X(QStringLiteral("xprop"), {"-root", "-notype", "_NET_CLIENT_LIST_STACKING"}));
    }
    Id Active() const { return ids(X(QStringLiteral("xprop"), {"-root", "-notype", "_NET_ACTIVE_WINDOW"})).value(0); }
    // The window that receives the keys.
    Id Focus() const { return X(QStringLiteral("xdotool"), {"getwindowfocus"}).trimmed().toUInt(); }

    // A property of a window as xprop prints it ("" when the window has none).
    QString Propriete(Id w, const char* nom) const
    {
        const QString t = X(QStringLiteral("xprop"), {"-id", QString::number(w), "-notype", QString::fromLatin1(nom)});
        const int egal = t.indexOf(QLatin1String(" = "));
        return egal < 0 ? QString() : t.mid(egal + 3).trimmed();
    }
    QString Titre(Id w) const
    {
        QString t = Propriete(w, "_NET_WM_NAME");
        return t.size() >= 2 ? t.mid(1, t.size() - 2) : t;
    }
    bool EstSplash(Id w) const { return Propriete(w, "_NET_WM_WINDOW_TYPE").contains("_NET_WM_WINDOW_TYPE_SPLASH"); }
    bool Maximisee(Id w) const { return Propriete(w, "_NET_WM_STATE").contains("_NET_WM_STATE_MAXIMIZED"); }
    // The window's place inside the window manager's frame.
    QRect Geometrie(Id w) const
    {
        const QString t = X(QStringLiteral("xwininfo"), {"-id", QString::number(w)});
        const auto champ = [&t](const char* nom) {
            const QRegularExpression re(QString::fromLatin1(nom) + QStringLiteral(":\\s+(-?\\d+)"));
            return re.match(t).captured(1).toInt();
        };
        return QRect(champ("Absolute upper-left X"), champ("Absolute upper-left Y"), champ("Width"), champ("Height"));
    }
    // The window with its frame, as the window manager draws it.
    QRect AvecCadre(Id w) const
    {
        const QStringList c = Propriete(w, "_NET_FRAME_EXTENTS").split(QStringLiteral(", "));
        const QRect r = Geometrie(w);
        if (c.size() != 4)
            return r;
        return r.adjusted(-c[0].toInt(), -c[2].toInt(), c[1].toInt(), c[3].toInt());
    }

    // The program's window with that title in the stacking order, else 0.
    Id Fenetre(const QString& titre) const
    {
        for (Id w : Pile())
            if (Titre(w) == titre)
                return w;
        return 0;
    }
    Id Splash() const
    {
        for (Id w : Pile())
            if (EstSplash(w))
                return w;
        return 0;
    }
    QString TitreActif() const { return Active() ? Titre(Active()) : QString(); }

    // Keys typed as on the keyboard, to the window that has it.
    void Touches(const QStringList& touches) const
    {
        X(QStringLiteral("xdotool"), QStringList{"key", "--delay", "60"} + touches);
    }
    void DoubleClic(const QPoint& p) const
    {
        X(QStringLiteral("xdotool"),
          {"mousemove", QString::number(p.x()), QString::number(p.y()), "click", "--repeat", "2", "--delay", "80",
           "1"});
    }

    // What the screen shows now.
    QImage Image() const
    {
        QFile f(m_ecran.filePath(QStringLiteral("Xvfb_screen0")));
        if (!f.open(QIODevice::ReadOnly))
            return QImage();
        const QByteArray d = f.readAll();
        // The dump's header: big-endian words, then the name and the colours.
        const auto mot = [&d](int i) { return qFromBigEndian<quint32>(d.constData() + 4 * i); };
        if (d.size() < 100)
            return QImage();
        const quint32 entete = mot(0), largeur = mot(4), hauteur = mot(5), ordre = mot(7), bits = mot(11),
                      ligne = mot(12), couleurs = mot(19);
        const qsizetype debut = entete + 12 * couleurs;
        if (bits != 32 || ordre != 0 || d.size() < debut + qsizetype(ligne) * hauteur)
            return QImage();
        return QImage(reinterpret_cast<const uchar*>(d.constData() + debut), int(largeur), int(hauteur), int(ligne),
                      QImage::Format_RGB32)
            .copy();
    }
    // Saves the screen under the tests' capture folder, as Fixture::Capture.
    QString Capture(const QString& nom) const
    {
        const QString dossier = QCoreApplication::applicationDirPath() + QStringLiteral("/captures");
        QDir().mkpath(dossier);
        const QString chemin =
            dossier + QStringLiteral("/%1-%2x%3.png").arg(nom).arg(m_taille.width()).arg(m_taille.height());
        Image().save(chemin);
        return chemin;
    }

    // Still running, or what it wrote before it ended.
    QString EtatProgramme()
    {
        if (m_programme.state() == QProcess::Running)
            return QString();
        return QStringLiteral("the program ended (%1):\n%2")
            .arg(m_programme.exitCode())
            .arg(QString::fromLocal8Bit(m_programme.readAllStandardError().right(4000)));
    }

private:
    static QList<Id> ids(const QString& t)
    {
        QList<Id> r;
        const int diese = t.indexOf(QLatin1Char('#'));
        if (diese < 0)
            return r;
        const QRegularExpression hexa(QStringLiteral("0x[0-9a-fA-F]+"));
        for (auto it = hexa.globalMatch(t.mid(diese)); it.hasNext();)
            if (const Id w = it.next().captured().toUInt(nullptr, 16))
                r << w;
        return r;
    }

    QProcessEnvironment environnementX() const
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("DISPLAY"), m_affichage);
        e.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        return e;
    }

    bool echec(const QString& pourquoi)
    {
        m_erreur = pourquoi;
        return false;
    }

    QSize m_taille;
    Fixture::FichierBase m_cave;
    QTemporaryDir m_ecran;
    QString m_affichage;
    QProcess m_xvfb, m_openbox, m_programme;
    QString m_erreur;
};

bool Bureau::Demarre(int splashMs)
{
    // The virtual screen writes the display number it took.
    m_xvfb.start(QStringLiteral("Xvfb"),
                 {"-displayfd", "1", "-screen", "0",
                  QStringLiteral("%1x%2x24").arg(m_taille.width()).arg(m_taille.height()), "-nolisten", "tcp", "-fbdir",
                  m_ecran.path()});
    if (!m_xvfb.waitForStarted(30000))
        return echec(QStringLiteral("Xvfb does not start (package xvfb)"));
    QDeadlineTimer limite(60000);
    while (!m_xvfb.canReadLine() && m_xvfb.state() == QProcess::Running && !limite.hasExpired())
        m_xvfb.waitForReadyRead(1000);
    const QByteArray numero = m_xvfb.readLine().trimmed();
    if (numero.isEmpty())
        return echec(QStringLiteral("Xvfb gave no display: ") + QString::fromLocal8Bit(m_xvfb.readAllStandardError()));
    m_affichage = QLatin1Char(':') + QString::fromLatin1(numero);

    // The window manager, once it says it runs.
    QProcessEnvironment e = environnementX();
    m_openbox.setProcessEnvironment(e);
    m_openbox.start(QStringLiteral("openbox"), {"--sm-disable"});
    if (!m_openbox.waitForStarted(30000))
        return echec(QStringLiteral("openbox does not start (package openbox)"));
    while (!X(QStringLiteral("xprop"), {"-root", "-notype", "_NET_SUPPORTING_WM_CHECK"}).contains('#')) {
        if (limite.hasExpired() || m_openbox.state() != QProcess::Running)
            return echec(QStringLiteral("openbox is not running (or xprop, package x11-utils, is missing): ")
                         + QString::fromLocal8Bit(m_openbox.readAllStandardError()));
        QTest::qWait(50);
    }

    // The program, on its cellar, as a user starts it.
    Fixture::EffaceReglages();
    Profil::EcritTexte(Profil::Config, QStringLiteral("Base"), m_cave.Chemin());
    Profil::EcritTexte(Profil::Config, QStringLiteral("Version Base"), QStringLiteral("6.00"));
    e.remove(QStringLiteral("QT_QPA_PLATFORM"));
    e.remove(QStringLiteral("LC_ALL"));
    if (splashMs)
        e.insert(QStringLiteral("TONNELIX_DELAI_SPLASH"), QString::number(splashMs));
    m_programme.setProcessEnvironment(e);
    m_programme.setProcessChannelMode(QProcess::SeparateChannels);
    const QString programme = qEnvironmentVariable("TONNELIX_BIN_DIR") + QStringLiteral("/Tonnelix");
    m_programme.start(programme, QStringList());
    if (!m_programme.waitForStarted(30000))
        return echec(programme + QStringLiteral(" does not start (TONNELIX_BIN_DIR names the build's bin folder)"));
    if (X(QStringLiteral("xdotool"), {"version"}).isEmpty())
        return echec(QStringLiteral("xdotool is missing (package xdotool)"));
    return true;
}

const QString TitreCadre = QStringLiteral("Cave - Tonnelix");
// A start under the sanitizers on a loaded machine, a dialog opened there.
constexpr int Demarrage = 120000;
constexpr int Reaction = 30000;

// The screens every window fits and the program is looked at on.
void TaillesDEcran()
{
    QTest::addColumn<QSize>("taille");
    // clang-format off
    QTest::newRow("1024x768") << QSize(1024, 768);
    QTest::newRow("1920x1080") << QSize(1920, 1080);
    // clang-format on
}

// The frame is shown and has the keyboard, the splash gone.
bool CadrePret(const Bureau& b)
{
    const Id cadre = b.Fenetre(TitreCadre);
    return cadre && !b.Splash() && b.Active() == cadre;
}

} // namespace

class TestBureau : public QObject {
    Q_OBJECT
private slots:
    void init() { Fixture::EffaceReglages(); }

    // From the moment the frame shows, the splash stands above it in the
    // window manager's stacking order, and the screen shows it; the frame
    // has the keyboard meanwhile. The first key hides it.
    void splashAuDessusDuCadre_data() { TaillesDEcran(); }
    void splashAuDessusDuCadre()
    {
        QFETCH(QSize, taille);
        // It stays up while the test looks; a key ends it.
        Bureau b(taille);
        QVERIFY2(b.Demarre(60000), qPrintable(b.Erreur()));
        QTRY_VERIFY2_WITH_TIMEOUT(b.Fenetre(TitreCadre) && b.Splash(), qPrintable(b.EtatProgramme()), Demarrage);
        const Id cadre = b.Fenetre(TitreCadre);
        const Id splash = b.Splash();
        // The frame takes the keyboard as it shows.
        QTRY_COMPARE_WITH_TIMEOUT(b.Active(), cadre, Reaction);
        for (int i = 0; i < 5; ++i) {
            const QList<Id> pile = b.Pile();
            QVERIFY2(pile.indexOf(splash) > pile.indexOf(cadre), "the splash is under the frame");
            QCOMPARE(b.Active(), cadre);
            QCOMPARE(b.Focus(), cadre);
        }
        // Seen: where it stands, the screen shows its picture.
        const QRect r = b.Geometrie(splash);
        QCOMPARE(r.size(), QSize(520, 317));
        const QImage vu = b.Image().copy(r);
        const QImage image = CSplashWnd::Image().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(vu.size(), image.size());
        int pareils = 0;
        for (int y = 0; y < vu.height(); ++y)
            for (int x = 0; x < vu.width(); ++x) {
                const QColor a = vu.pixelColor(x, y), c = image.pixelColor(x, y);
                if (qAbs(a.red() - c.red()) + qAbs(a.green() - c.green()) + qAbs(a.blue() - c.blue()) <= 24)
                    ++pareils;
            }
        b.Capture(QStringLiteral("bureau-splash"));
        QVERIFY2(
            pareils >= vu.width() * vu.height() * 9 / 10,
            qPrintable(QStringLiteral("%1 pixels of %2 are the splash's").arg(pareils).arg(vu.width() * vu.height())));

        b.Touches({"x"});
        QTRY_VERIFY_WITH_TIMEOUT(!b.Splash(), Reaction);
        QTRY_COMPARE_WITH_TIMEOUT(b.Active(), cadre, Reaction);
        QVERIFY2(b.EtatProgramme().isEmpty(), qPrintable(b.EtatProgramme()));
    }

    // After a dialog closes, and after a box and then its dialog close
    // together, the window under them has the keyboard again: the next
    // keys open the next dialog. Each road: the keys that open the first
    // window, then for each window that comes, its title and the keys it
    // gets.
    void clavierApresLesDialogues_data()
    {
        QTest::addColumn<QStringList>("ouvre");
        QTest::addColumn<QStringList>("fenetres"); // "title|keys" one after the other
        const auto t = [](const char* s) { return QString::fromUtf8(s).split(QLatin1Char(' ')); };
        // clang-format off
        QTest::newRow("sauvegarde et sa boîte") << t("alt+o Down Down Return") << QStringList{"Sauvegarde|Return"};
        QTest::newRow("restauration et sa boîte") << t("alt+o Down Down Down Return") << QStringList{"Restauration|Down Return", "Information !|Return"};
        QTest::newRow("ajout d'un cru, sa boîte, puis Échap") << t("ctrl+c") << QStringList{"Ajout d'un Cru|Return", "Erreur|Return", "Ajout d'un Cru|Escape"};
        QTest::newRow("fichier à importer, annulé") << t("alt+f m Return") << QStringList{"Ouverture du fichier Tonnelix à Importer ...|Escape"};
        QTest::newRow("ordre d'impression, annulé") << t("ctrl+p") << QStringList{"Type d'impression |Escape"};
        // clang-format on
    }
    void clavierApresLesDialogues()
    {
        QFETCH(QStringList, ouvre);
        QFETCH(QStringList, fenetres);
        Bureau b(QSize(1024, 768));
        // A backup to restore, beside the cellar.
        QVERIFY(QFile::copy(b.Cave().Chemin(), b.Cave().Dossier() + QStringLiteral("/Save202001011200.mdb")));
        QVERIFY2(b.Demarre(), qPrintable(b.Erreur()));
        QTRY_VERIFY2_WITH_TIMEOUT(CadrePret(b), qPrintable(b.EtatProgramme()), Demarrage);
        const Id cadre = b.Fenetre(TitreCadre);

        b.Touches(ouvre);
        for (const QString& f : std::as_const(fenetres)) {
            const QString titre = f.section(QLatin1Char('|'), 0, 0);
            QTRY_COMPARE_WITH_TIMEOUT(b.TitreActif(), titre, Reaction);
            QTRY_COMPARE_WITH_TIMEOUT(b.Focus(), b.Active(), Reaction);
            b.Capture(QStringLiteral("bureau-%1-%2")
                          .arg(QString::fromUtf8(QTest::currentDataTag()), titre)
                          .remove(QRegularExpression(QStringLiteral("[^\\w-]"),
                                                     QRegularExpression::UseUnicodePropertiesOption)));
            b.Touches(f.section(QLatin1Char('|'), 1).split(QLatin1Char(' ')));
        }
        // Every window closed, the frame has the keyboard: a key reaches it.
        QTRY_COMPARE_WITH_TIMEOUT(b.Active(), cadre, Reaction);
        QTRY_COMPARE_WITH_TIMEOUT(b.Focus(), cadre, Reaction);
        QCOMPARE(b.Pile(), QList<Id>{cadre});
        b.Touches({"ctrl+p"});
        QTRY_COMPARE_WITH_TIMEOUT(b.TitreActif(), QStringLiteral("Type d'impression "), Reaction);
        b.Touches({"Escape"});
        QTRY_COMPARE_WITH_TIMEOUT(b.Active(), cadre, Reaction);
        QVERIFY2(b.EtatProgramme().isEmpty(), qPrintable(b.EtatProgramme()));
    }

    // Shown normal (a double click on its title bar), the frame with the
    // frame openbox draws lies whole on the screen and fills most of it.
    void cadreNormalSurLEcran_data() { TaillesDEcran(); }
    void cadreNormalSurLEcran()
    {
        QFETCH(QSize, taille);
        Bureau b(taille);
        QVERIFY2(b.Demarre(), qPrintable(b.Erreur()));
        QTRY_VERIFY2_WITH_TIMEOUT(CadrePret(b), qPrintable(b.EtatProgramme()), Demarrage);
        const Id cadre = b.Fenetre(TitreCadre);
        QVERIFY(b.Maximisee(cadre));
        const QRect maximise = b.AvecCadre(cadre);
        QCOMPARE(maximise, QRect(QPoint(), taille));
        b.Capture(QStringLiteral("bureau-maximise"));

        // Its title bar is the strip above the window.
        const QRect dedans = b.Geometrie(cadre);
        b.DoubleClic(QPoint(taille.width() / 2, (maximise.top() + dedans.top()) / 2));
        QTRY_VERIFY_WITH_TIMEOUT(!b.Maximisee(cadre), Reaction);
        const QRect ecran(QPoint(), taille);
        const auto vu = [&] {
            const QRect r = b.AvecCadre(cadre);
            return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        };
        QTRY_VERIFY2_WITH_TIMEOUT(ecran.contains(b.AvecCadre(cadre)), qPrintable(vu()), Reaction);
        const QRect normal = b.AvecCadre(cadre);
        QVERIFY2(normal.width() >= taille.width() * 9 / 10 && normal.height() >= taille.height() * 9 / 10,
                 qPrintable(vu()));
        QVERIFY(normal != maximise);
        b.Capture(QStringLiteral("bureau-normal"));
        QVERIFY2(b.EtatProgramme().isEmpty(), qPrintable(b.EtatProgramme()));
    }
};

TONNELIX_TEST(TestBureau)
#include "tst_bureau.moc"
