#include "cellar/dchoiximport.h"

#include "cellar/achatlu.h"
#include "cellar/fichierechange.h"
#include "cellar/listesachat.h"
#include "core/colorstatic.h"
#include "core/db/accesbase.h"
#include "core/db/parcours.h"
#include "core/db/schema.h"
#include "core/services/boites.h"
#include "core/services/chaines.h"
#include "core/services/fichiers.h"
#include "core/services/texte.h"
#include "core/valeurlue.h"
#include "core/vuecave.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace Echange = FichierEchange;

namespace {

const QString Erreur = QStringLiteral("Erreur");
const QString Information = QStringLiteral("Information");
const QString Attention = QStringLiteral("Attention !");
const QString Question = QStringLiteral("Question !");

// Refusals listed in a box; the rest is counted.
constexpr int RefusMontres = 15;

QString Pluriel(int n, const QString& singulier, const QString& pluriel)
{
    return QStringLiteral("%1 %2").arg(n).arg(n > 1 ? pluriel : singulier);
}

QString EtAutres(int autres)
{
    return QStringLiteral("… et %1").arg(Pluriel(autres, QStringLiteral("autre"), QStringLiteral("autres")));
}

// One refusal a line, the first few only, of `nombre` in all.
QString Liste(const QStringList& refus, qsizetype nombre)
{
    QStringList l = refus.mid(0, RefusMontres);
    if (nombre > RefusMontres)
        l << EtAutres(int(nombre - RefusMontres));
    return l.join(QLatin1Char('\n'));
}

// The lines refused, kept as the boxes show them: the first few and a
// count (a file may hold millions of bad lines).
struct Refus {
    int nombre = 0;
    QStringList premiers; // "ligne 5 : raison"
    QStringList numeros;

    void Ajoute(int ligne, const QString& raison)
    {
        if (++nombre > RefusMontres)
            return;
        premiers << QStringLiteral("ligne %1 : %2").arg(ligne).arg(raison);
        numeros << QString::number(ligne);
    }
    QString Texte() const { return Liste(premiers, nombre); }
    QString Numeros() const
    {
        return nombre > RefusMontres
            ? numeros.join(QStringLiteral(", ")) + QLatin1Char(' ') + EtAutres(nombre - RefusMontres)
            : numeros.join(QStringLiteral(", "));
    }
};

QString CleType(const QString& type, const QString& appellation)
{
    return Texte::Plie(type) + QChar(0x1F) + Texte::Plie(appellation);
}

// The file changed between the check of its lines and their import.
struct FichierChange {};

} // namespace

CDChoixImport::CDChoixImport(QWidget* parent, const QString& fichier, Mode mode)
    : CDialogue(parent),
      m_Fichier(fichier),
      m_Mode(mode)
{
    setObjectName(QStringLiteral("CDChoixImport"));
    setWindowTitle(QStringLiteral("Choix du type d'import"));

    m_Titre = new QLabel;
    m_Titre->setObjectName(QStringLiteral("m_Titre"));
    m_Titre->setAlignment(Qt::AlignHCenter);
    m_Chemin = new CColorStaticST;
    m_Chemin->setObjectName(QStringLiteral("m_Chemin"));
    m_Chemin->setMinimumHeight(20);
    // A long path does not widen the dialog: the whole of it is in the tip.
    m_Chemin->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_Chemin->setMinimumWidth(470);
    m_Chemin->setIndent(4);
    m_RadioAjout = new QRadioButton(QStringLiteral("A&jout des enregistrements"));
    m_RadioAjout->setObjectName(QStringLiteral("m_RadioAjout"));
    m_RadioRemplacement = new QRadioButton(QStringLiteral("&Rempacement total de la base"));
    m_RadioRemplacement->setObjectName(QStringLiteral("m_RadioRemplacement"));
    m_BOk = new QPushButton(QStringLiteral("&Importation"));
    m_BOk->setObjectName(QStringLiteral("m_BOk"));
    m_BOk->setDefault(true);
    m_BAnnuler = new QPushButton(QStringLiteral("&Annuler"));
    m_BAnnuler->setObjectName(QStringLiteral("m_BAnnuler"));
    m_Progression = new QProgressBar;
    m_Progression->setObjectName(QStringLiteral("m_Progression"));
    m_Progression->setAccessibleName(QStringLiteral("Progression"));
    m_Progression->setRange(0, 100);
    m_Progression->setValue(0);
    m_Progression->setTextVisible(false);
    m_Progression->setFixedHeight(14);

    auto* radios = new QVBoxLayout;
    radios->addWidget(m_RadioAjout);
    radios->addWidget(m_RadioRemplacement);
    auto* centreRadios = new QHBoxLayout;
    centreRadios->addStretch(1);
    centreRadios->addLayout(radios);
    centreRadios->addStretch(1);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch(1);
    boutons->addWidget(m_BOk);
    boutons->addSpacing(40);
    boutons->addWidget(m_BAnnuler);
    boutons->addStretch(1);

    auto* l = new QVBoxLayout(this);
    l->addWidget(m_Titre);
    l->addWidget(m_Chemin);
    l->addSpacing(6);
    l->addLayout(centreRadios);
    l->addSpacing(6);
    l->addLayout(boutons);
    l->addWidget(m_Progression);

    connect(m_BOk, &QPushButton::clicked, this, &CDChoixImport::OnOK);
    connect(m_BAnnuler, &QPushButton::clicked, this, &QDialog::reject);
}

CDChoixImport::~CDChoixImport() = default;

bool CDChoixImport::OnInitDialog()
{
    m_Chemin->FixeCouleurFond(QColor(243, 244, 186));
    m_Chemin->FixeCouleurTexte(QColor(255, 0, 0));
    MontreValeur(m_Chemin, m_Fichier);
    m_Chemin->setToolTip(m_Fichier);
    if (m_Mode == Mode::Export) {
        m_RadioAjout->hide();
        m_RadioRemplacement->hide();
        setWindowTitle(QStringLiteral("Exportation"));
        m_TexteTitre = QStringLiteral("Fichier à exporter");
        m_BOk->setText(QStringLiteral("&Exportation"));
    } else {
        // Adding is the default.
        m_RadioAjout->setChecked(true);
        m_TexteTitre = QStringLiteral("Fichier à Importer");
    }
    m_Titre->setText(m_TexteTitre);
    // A screen reader hears the heading, then the path itself.
    m_Chemin->setAccessibleName(m_TexteTitre);
    return true;
}

void CDChoixImport::avance(qint64 fait, qint64 total)
{
    const int v = total > 0 ? int(qMin<qint64>(fait, total) * 100 / total) : 100;
    if (v == m_Progression->value())
        return;
    // A visible bar repaints at once: a few times a second is enough.
    if (v < 100 && m_DerniereAvance.isValid() && m_DerniereAvance.elapsed() < IntervalleAvanceMs)
        return;
    m_Progression->setValue(v);
    m_DerniereAvance.start();
}

void CDChoixImport::OnOK()
{
    m_Progression->setValue(0);
    m_DerniereAvance.invalidate();
    if (!Echange::CodePageDisponible()) {
        Boites::Erreur(
            this,
            QStringLiteral("Le fichier « %1 » est en Windows-1252, mais le convertisseur Windows-1252 "
                           "n'est pas disponible sur ce système.\nRien n'a été %2.")
                .arg(m_Fichier, m_Mode == Mode::Export ? QStringLiteral("exporté") : QStringLiteral("importé")));
        return;
    }
    const bool fait = m_Mode == Mode::Export ? exporte() : importe();
    if (!fait) {
        m_Progression->setValue(0);
        return;
    }
    // The tree is rebuilt after either road, by year or by type as the view
    // shows it; after an import the pages that show purchases follow too (an
    // export changed nothing they show).
    if (m_Mode == Mode::Export)
        ReconstruitArbre();
    else
        AnnonceChangement(Changement::Achats);
    accept();
}

bool CDChoixImport::importe()
{
    const QString rien = QStringLiteral("\nRien n'a été importé.");
    QFile f;
    qint64 taille = 0;
    const auto tropGros = [&] {
        Boites::Erreur(this,
                       QStringLiteral("Le fichier « %1 » fait %2 : un fichier d'échange ne dépasse pas %3.")
                               .arg(m_Fichier, Fichiers::TexteTaille(taille), Fichiers::TexteTaille(Echange::TailleMax))
                           + rien);
    };
    switch (Fichiers::OuvreEnLecture(f, m_Fichier, Echange::TailleMax, &taille)) {
    case Fichiers::Refus::Aucun: break;
    case Fichiers::Refus::PasOrdinaire:
        Boites::Erreur(this,
                       QStringLiteral("« %1 » n'est pas un fichier ordinaire (c'est un tube, un périphérique ou "
                                      "une prise) : il ne peut pas être importé.")
                               .arg(m_Fichier)
                           + rien);
        return false;
    case Fichiers::Refus::TropGros: tropGros(); return false;
    case Fichiers::Refus::Absent:
    case Fichiers::Refus::Dossier:
    case Fichiers::Refus::Illisible:
        Boites::Erreur(this,
                       QStringLiteral("Le fichier « %1 » ne peut pas être ouvert en lecture.").arg(m_Fichier) + rien);
        return false;
    }
    const auto illisible = [&] {
        Boites::Erreur(this,
                       QStringLiteral("Le fichier « %1 » ne peut pas être lu jusqu'au bout.").arg(m_Fichier) + rien);
    };
    Echange::Lecteur lecteur(&f);
    if (!lecteur.Prepare()) {
        taille = qMax(taille, lecteur.Lus());
        if (lecteur.Lus() > Echange::TailleMax)
            tropGros();
        else
            illisible();
        return false;
    }

    // The wine types, the first of each type and appellation, whatever the
    // case of their letters.
    QHash<QString, int> types;
    m_Requete = QStringLiteral("SELECT [Index], Type, Appellation FROM TYPEVIN ORDER BY rowid");
    const ColonneLue indexLu("Index"), typeLu("Type"), appellationLue("Appellation");
    if (!ParcourtRequete(QStringLiteral("CDChoixImport::OnOK"), m_Requete, {}, [&](const LigneLue& l) {
            const QString cle = CleType(l.Texte(typeLu), l.Texte(appellationLue));
            if (!types.contains(cle))
                types.insert(cle, l.Entier(indexLu));
        }))
        return false;

    // The key of each type and appellation as the file spells them, looked
    // up once (folding names costs more than the rest of a line).
    QHash<QPair<QString, QString>, int> cles;
    const auto cleType = [&](const QString& type, const QString& appellation) {
        const QPair<QString, QString> brut(type, appellation);
        if (const auto it = cles.constFind(brut); it != cles.constEnd())
            return *it;
        // The type as translated, else as the file spells it (the
        // handheld's name may be the cellar's own).
        int cle = types.value(CleType(Echange::TypeImporte(type), appellation));
        if (!cle)
            cle = types.value(CleType(type, appellation));
        cles.insert(brut, cle);
        return cle;
    };

    // One line read and checked: its purchase and wine type, or why not.
    Echange::LigneLue ligne;
    Echange::Achat achat;
    int relType = 0;
    Echange::Defaut defaut = Echange::Defaut::Aucun;
    const auto litLigne = [&]() -> QString {
        relType = 0;
        defaut = Echange::LitLigne(ligne, &achat);
        if (defaut != Echange::Defaut::Aucun)
            return Echange::Raison(defaut);
        relType = cleType(achat.type, achat.appellation);
        if (!relType)
            return QStringLiteral("le vin « %1 » d'appellation « %2 » n'est pas dans la liste des types de vin")
                .arg(achat.type, achat.appellation);
        return QString();
    };
    const qint64 octets = qMax<qint64>(1, taille);

    // Every line is checked before anything is written; only what the boxes
    // show is kept.
    const auto mauvaiseStructure = [&](const QString& raison) {
        Boites::Message(this, QStringLiteral("La structure du fichier n'est pas bonne !\n%1").arg(raison), Erreur,
                        QMessageBox::Ok, QMessageBox::Critical);
    };
    if (!lecteur.Debut()) {
        illisible();
        return false;
    }
    Refus refus;
    int nb = 0;
    while (lecteur.Suivante(&ligne)) {
        const QString raison = litLigne();
        // The first line decides whether the file is an exchange file at all
        // (a wine type the cellar lacks is only that line's fault).
        if (ligne.numero == 1 && defaut != Echange::Defaut::Aucun) {
            mauvaiseStructure(QStringLiteral("ligne 1 : %1").arg(raison));
            return false;
        }
        if (raison.isEmpty())
            ++nb;
        else
            refus.Ajoute(ligne.numero, raison);
        avance(lecteur.Lus(), 2 * octets);
    }
    if (lecteur.Erreur()) {
        illisible();
        return false;
    }
    if (nb == 0 && refus.nombre == 0) {
        mauvaiseStructure(QStringLiteral("Le fichier est vide."));
        return false;
    }
    if (nb == 0) {
        Boites::Erreur(
            this,
            QStringLiteral("Aucune ligne du fichier « %1 » ne peut être importée :\n%2").arg(m_Fichier, refus.Texte())
                + rien);
        return false;
    }
    if (refus.nombre > 0
        && !Boites::Oui(
            this,
            (refus.nombre > 1
                 ? QStringLiteral("%1 lignes du fichier « %2 » ne peuvent pas être importées :\n%3\n\n%4. Importer "
                                  "ces achats sans les lignes refusées ?")
                 : QStringLiteral("%1 ligne du fichier « %2 » ne peut pas être importée :\n%3\n\n%4. Importer ces "
                                  "achats sans la ligne refusée ?"))
                .arg(QString::number(refus.nombre), m_Fichier, refus.Texte(),
                     nb > 1 ? QStringLiteral("Les %1 autres lignes peuvent l'être").arg(nb)
                            : QStringLiteral("Une ligne peut l'être")),
            Question))
        return false;
    const bool remplace = !m_RadioAjout->isChecked();
    if (remplace
        && !Boites::Oui(
            this,
            QStringLiteral("Tous les achats de votre cave et la place de leurs bouteilles dans les casiers vont "
                           "être supprimés, puis remplacés par %1 du fichier.\nVoulez-vous continuer ?")
                .arg(nb > 1 ? QStringLiteral("les %1 achats").arg(nb) : QStringLiteral("l'achat")),
            Attention))
        return false;

    // All the lines or none; the emptying goes with them. The lines are read
    // again: a file that changed since its check is not imported.
    try {
        Transaction t;
        if (remplace) {
            if (g_pAccesBase->TableExiste(QStringLiteral("RAYONNAGE")))
                g_pAccesBase->Execute(
                    QStringLiteral("DELETE FROM RAYONNAGE WHERE Relation IN (SELECT [Index] FROM CAVE)"));
            g_pAccesBase->Execute(QStringLiteral("DELETE FROM CAVE"));
        }
        Instruction ajout(QStringLiteral("INSERT INTO CAVE ([Nom vin], RelType, Proprietaire, Cote, Millesime, Cru, "
                                         "[Nbr Achat], Stock, [Date Achat], [Prix Achat]) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        if (!lecteur.Debut())
            throw FichierChange{};
        int ecrits = 0;
        while (lecteur.Suivante(&ligne)) {
            if (!litLigne().isEmpty())
                continue;
            // A purchase without a date has none in the cellar either.
            ajout.Execute({TexteColonne(achat.nom), relType, QString(QLatin1String("")), Schema::CoteSansGarde,
                           achat.millesime, TexteColonne(achat.cru), achat.nbAchat, achat.stock,
                           achat.date.isEmpty() ? QVariant() : QVariant(achat.date), achat.prix});
            ++ecrits;
            avance(octets + lecteur.Lus(), 2 * octets);
        }
        if (lecteur.Erreur() || ecrits != nb || lecteur.EmpreinteLue() != lecteur.EmpreintePreparee())
            throw FichierChange{};
        t.Valide();
    } catch (const DbError&) {
        // The transaction is taken back before the box shows.
        Boites::Message(this, Chaine(32781), Erreur, QMessageBox::Ok, QMessageBox::Warning);
        return false;
    } catch (const FichierChange&) {
        Boites::Erreur(this,
                       QStringLiteral("Le fichier « %1 » a changé pendant son importation.").arg(m_Fichier) + rien);
        return false;
    }
    avance(1, 1);

    QString texte = QStringLiteral("Votre importation a été effectuée !\n%1.")
                        .arg(Pluriel(nb, QStringLiteral("achat importé"), QStringLiteral("achats importés")));
    if (refus.nombre > 0)
        texte += QStringLiteral("\n%1 : %2.")
                     .arg(refus.nombre > 1 ? QStringLiteral("Lignes refusées") : QStringLiteral("Ligne refusée"),
                          refus.Numeros());
    Boites::Message(this, texte, Information, QMessageBox::Ok, QMessageBox::Information);
    return true;
}
bool CDChoixImport::exporte()
{
    // A folder, a pipe or a device under that name is never replaced, nor
    // the cellar itself: told before anything is asked.
    const QFileInfo info(m_Fichier);
    const auto refuse = [&](Fichiers::Ecriture e) {
        Boites::Erreur(this,
                       Fichiers::TexteCible(e, m_Fichier, QStringLiteral("l'exportation"))
                           + QStringLiteral("\nVotre cave n'a pas été exportée."));
    };
    if (const Fichiers::Ecriture e = Fichiers::Cible(m_Fichier); e != Fichiers::Ecriture::Faite) {
        refuse(e);
        return false;
    }
    // The file is written anew: a second export does not add a second copy.
    if (info.exists() && info.size() > 0
        && !Boites::Oui(
            this,
            QStringLiteral("Le fichier « %1 » existe déjà.\nVoulez-vous le remplacer par l'exportation de votre "
                           "cave ?")
                .arg(m_Fichier),
            Attention))
        return false;

    // The lines are made as the purchases are read, straight from the
    // engine's bytes into the file's, in room made for the longest lines;
    // the first few refused purchases are named, the others counted.
    QByteArray octets;
    int lignes = 0;
    QStringList refus;
    int nbRefus = 0;
    m_Requete = AchatLu::Requete() + QStringLiteral(" ORDER BY CAVE.rowid");
    const qsizetype total = AchatLu::NbAuPlus();
    octets.reserve(total * (Echange::LongueurMaxLigne + qsizetype(sizeof Echange::FinLigne) - 1));
    qsizetype lus = 0;
    if (!ParcourtRequete(QStringLiteral("CDChoixImport::OnOK"), m_Requete, {}, [&](const LigneLue& l) {
            const AchatLu::Ligne lue(l);
            const Echange::AchatCave a{lue.Date(), lue.Millesime(), lue.Type(),  lue.Appellation(), lue.Cru(),
                                       lue.Nom(),  lue.NbAchat(),   lue.Stock(), lue.PrixAchat()};
            const Echange::Defaut d = Echange::Ecrit(a, &octets);
            if (d == Echange::Defaut::Aucun)
                ++lignes;
            else if (++nbRefus <= RefusMontres)
                refus << QStringLiteral("« %1 » (%2 %3, millésime %4) : %5")
                             .arg(QString::fromUtf8(a.nom), QString::fromUtf8(a.type), QString::fromUtf8(a.appellation))
                             .arg(a.millesime)
                             .arg(Echange::Raison(d));
            avance(++lus, total);
        }))
        return false;
    if (nbRefus > 0) {
        if (lignes == 0) {
            Boites::Erreur(this,
                           QStringLiteral("Aucun achat de votre cave ne peut être écrit dans le fichier :\n%1\n"
                                          "Rien n'a été exporté.")
                               .arg(Liste(refus, nbRefus)));
            return false;
        }
        if (!Boites::Oui(
                this,
                (nbRefus > 1
                     ? QStringLiteral("%1 achats ne peuvent pas être écrits dans le fichier :\n%2\n\nExporter %3 ?")
                     : QStringLiteral("%1 achat ne peut pas être écrit dans le fichier :\n%2\n\nExporter %3 ?"))
                    .arg(QString::number(nbRefus), Liste(refus, nbRefus),
                         lignes > 1 ? QStringLiteral("les %1 autres achats").arg(lignes)
                                    : QStringLiteral("l'autre achat")),
                Question))
            return false;
    }

    // Written beside and put in place whole at the end: a failed write or a
    // kill leaves the file as it was.
    const Fichiers::Ecriture ecriture = Fichiers::EcritEntier(m_Fichier, octets);
    switch (ecriture) {
    case Fichiers::Ecriture::Faite: break;
    case Fichiers::Ecriture::PasOrdinaire:
    case Fichiers::Ecriture::BaseOuverte: refuse(ecriture); return false;
    case Fichiers::Ecriture::Impossible:
        Boites::Erreur(this,
                       QStringLiteral("Le fichier « %1 » ne peut pas être écrit : vérifiez le dossier et vos "
                                      "droits.\nVotre cave n'a pas été exportée.")
                           .arg(m_Fichier));
        return false;
    }
    avance(1, 1);
    Boites::Message(this,
                    QStringLiteral("Votre Exportation a été effectuée !\n%1.")
                        .arg(Pluriel(lignes, QStringLiteral("achat exporté"), QStringLiteral("achats exportés"))),
                    Information, QMessageBox::Ok, QMessageBox::Information);
    return true;
}
