/*
 * The About dialog: the constructor builds the layout, and OnInitDialog fills in the cellar file's
 * version, the memory and disk lines and the blinking link to the web page. The page address comes
 * from the settings and is checked before a browser is asked to open it. The static helpers that
 * build the texts and read memory and disk space are public, and FixeSourceDisque lets tests
 * replace the disk reading.
 */
#include "core/app/aboutdlg.h"
#include "core/services/reglages.h"

#include "core/app/version.h"
#include "core/colorstatic.h"
#include "core/db/majbase.h"
#include "core/icones.h"
#include "core/services/boites.h"
#include "core/services/chaines.h"
#include "core/services/profil.h"

#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QUrl>
#include <QVBoxLayout>
#include <unistd.h>

namespace {
// Test hook for the disk line; when empty, the current folder's file system is queried.
std::function<EspaceDisque()> g_sourceDisque;
}

CAboutDlg::CAboutDlg(QWidget* parent) : CDialogue(parent)
{
    setObjectName(QStringLiteral("CAboutDlg"));
    setWindowTitle(QStringLiteral("A propos de Tonnelix"));

    auto* icone = new QLabel(this);
    icone->setObjectName(QStringLiteral("110"));
    icone->setPixmap(DessineMurCave(32));
    icone->setAccessibleName(QStringLiteral("Tonnelix"));

    auto* programme =
        new QLabel(QStringLiteral("Tonnelix Version %1").arg(QString::fromLatin1(VersionProgramme)), this);
    programme->setObjectName(QStringLiteral("versionProgramme"));
    QFont gras = programme->font();
    gras.setBold(true);
    programme->setFont(gras);
    auto* editeur = new QLabel(QStringLiteral("Quenbry Software"), this);
    editeur->setObjectName(QStringLiteral("editeur"));

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* titreMemoire = new QLabel(QStringLiteral("Mémoire physique :"), this);
    titreMemoire->setAlignment(Qt::AlignCenter);
    m_VersionBaseTexte = new QLabel(this);
    m_VersionBaseTexte->setObjectName(QStringLiteral("1204"));

    auto* groupe = new QGroupBox(this);
    m_Memoire = new QLabel(groupe);
    m_Memoire->setObjectName(QStringLiteral("1181"));
    m_Memoire->setAlignment(Qt::AlignCenter);
    m_Disque = new QLabel(groupe);
    m_Disque->setObjectName(QStringLiteral("1182"));
    m_Disque->setAlignment(Qt::AlignCenter);
    auto* dansGroupe = new QVBoxLayout(groupe);
    dansGroupe->addWidget(m_Memoire);
    dansGroupe->addWidget(m_Disque);

    m_Site = new CColorStaticST(this);
    m_Site->setObjectName(QStringLiteral("m_Site"));
    m_Site->FixeIdentifiant(1103);
    m_Site->setAlignment(Qt::AlignCenter);
    m_Site->setCursor(Qt::PointingHandCursor);
    m_Site->setMargin(3);
    connect(m_Site, &CColorStaticST::clique, this, &CAboutDlg::OnStnClickedSite);

    auto* credits =
        new QLabel(QStringLiteral("Icônes : jeu « Silk » de Mark James (famfamfam.com), sous licence Creative Commons "
                                  "Attribution 2.5 ; drapeaux des pays : famfamfam (domaine public)."),
                   this);
    credits->setObjectName(QStringLiteral("credits"));
    credits->setWordWrap(true);
    QFont petit = credits->font();
    // The credits are drawn at 85% of the normal font size.
    petit.setPointSizeF(petit.pointSizeF() * 0.85);
    credits->setFont(petit);

    auto* haut = new QGridLayout;
    // The icon spans both rows at the left, the program and publisher lines share the stretching
    // middle column, and OK sits at the top right.
    haut->addWidget(icone, 0, 0, 2, 1, Qt::AlignTop);
    haut->addWidget(programme, 0, 1);
    haut->addWidget(editeur, 1, 1);
    haut->addWidget(ok, 0, 2, Qt::AlignTop);
    haut->setColumnStretch(1, 1);

    auto* ligneVersion = new QHBoxLayout;
    ligneVersion->addWidget(titreMemoire, 1);
    ligneVersion->addWidget(m_VersionBaseTexte, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(haut);
    layout->addSpacing(12);
    layout->addLayout(ligneVersion);
    layout->addWidget(groupe);
    layout->addWidget(m_Site);
    layout->addWidget(credits);
    setMinimumWidth(420);
}

bool CAboutDlg::OnInitDialog()
{
    // Kept in the public m_VersionBase as well as shown in its label.
    m_VersionBase = RechercheVerBase();

    // The link blinks: face-coloured text on dark green, then black text
    // on bright green (both blinks share one timer of 2000 ms).
    m_Site->setText(QStringLiteral("Site Quenbry : ") + AdresseSite());
    m_Site->FixeCouleursClignotementFond(QColor(0, 128, 0), QColor(0, 255, 0));
    m_Site->ClignotementFond(true, 2);
    m_Site->FixeCouleursClignotementTexte(m_Site->LitCouleurFond(), QColor(0, 0, 0));
    m_Site->ClignotementTexte(true, 0);

    m_VersionBaseTexte->setText(m_VersionBase);
    m_Memoire->setText(TexteMemoire(MemoirePhysiqueKo()));
    // A source installed by FixeSourceDisque wins over the real query of the current folder.
    m_Disque->setText(TexteDisque(g_sourceDisque ? g_sourceDisque() : EspaceDossierCourant()));
    return true;
}

QString CAboutDlg::AdresseSiteDefaut() { return QStringLiteral("https://www.quenbry-software.fr/tonnelix"); }

QString CAboutDlg::AdresseSite()
{
    // The configured value, or the built-in default when the setting is absent.
    return Profil::LitTexte(Profil::Config, Reglages::SiteQuenbry, AdresseSiteDefaut());
}

void CAboutDlg::OnStnClickedSite()
{
    const QString adresse = AdresseSite().trimmed();
    // Strict parsing, then a required host and an http or https scheme: an address written without
    // its scheme has no host and is refused, as is one in any other scheme.
    const QUrl url(adresse, QUrl::StrictMode);
    const QString schema = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty()
        || (schema != QLatin1String("http") && schema != QLatin1String("https"))) {
        Boites::Message(this,
                        QStringLiteral("L'adresse du site n'est pas une adresse web (http ou https) :\n%1\n"
                                       "Corrigez la valeur « %2 » de la section « Config » des réglages.")
                            .arg(adresse, Reglages::SiteQuenbry),
                        QStringLiteral("Erreur"), QMessageBox::Ok, QMessageBox::Warning);
        return;
    }
    // The browser lives on by itself; when none starts, nothing happens.
    Boites::OuvreNavigateur(url);
}

QString CAboutDlg::TexteMemoire(quint64 kilooctets)
{
    // Every "%lu" in string 109 is replaced by the kilobyte count.
    return Chaine(109).replace(QStringLiteral("%lu"), QString::number(kilooctets));
}

QString CAboutDlg::TexteDisque(const EspaceDisque& espace)
{
    // An unqueryable file system gets a line of its own, string 106, rather than a count.
    if (!espace.disponible)
        return Chaine(106);
    // No drive letters here: the mount point of the file system stands in.
    return Chaine(105)
        .replace(QStringLiteral("%lu"), QString::number(espace.octetsLibres / 1024))
        .replace(QStringLiteral("%c:"), espace.racine);
}

quint64 CAboutDlg::MemoirePhysiqueKo()
{
    QFile f(QStringLiteral("/proc/meminfo"));
    if (f.open(QIODevice::ReadOnly)) {
        // Multiline mode lets "^" match the MemTotal line wherever it is in the file; the value
        // there is already in kB.
        static const QRegularExpression total(QStringLiteral("^MemTotal:\\s*(\\d+)\\s*kB"),
                                              QRegularExpression::MultilineOption);
        const QRegularExpressionMatch m = total.match(QString::fromLatin1(f.readAll()));
        if (m.hasMatch())
            return m.captured(1).toULongLong();
    }
    // Used when /proc/meminfo cannot be read or has no MemTotal line.
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long taille = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || taille <= 0)
        return 0;
    // Pages times page size, in KB: 2,097,152 pages of 4096 bytes give 8,388,608 KB. Either value
    // unknown gives 0.
    return quint64(pages) * quint64(taille) / 1024;
}

EspaceDisque CAboutDlg::EspaceDossierCourant()
{
    QStorageInfo info(QDir::currentPath());
    EspaceDisque e;
    // bytesAvailable is negative when it cannot be read, so a valid, ready but unreadable volume
    // still counts as unavailable.
    e.disponible = info.isValid() && info.isReady() && info.bytesAvailable() >= 0;
    if (e.disponible) {
        e.octetsLibres = quint64(info.bytesAvailable());
        e.racine = info.rootPath();
    }
    return e;
}

// An empty function restores the real query of the current folder.
void CAboutDlg::FixeSourceDisque(std::function<EspaceDisque()> source) { g_sourceDisque = std::move(source); }
