#include "cellar/dchoiximport.h"

#include "cellar/fichierechange.h"
#include "cellar/listesachat.h"
#include "core/colorstatic.h"
#include "core/db/accesbase.h"
#include "core/db/boites.h"
#include "core/db/chaines.h"
#include "core/db/parcours.h"
#include "core/db/texte.h"
#include "core/vuecave.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QVBoxLayout>

namespace Echange = FichierEchange;

namespace {

const QString Erreur = QStringLiteral("Erreur");
const QString Information = QStringLiteral("Information");
const QString Attention = QStringLiteral("Attention !");
const QString Question = QStringLiteral("Question !");

// Refusals listed in a box; the rest is counted.
constexpr int RefusMontres = 15;

bool Oui(QWidget* owner, const QString& texte, const QString& titre)
{
    return Boites::Message(owner, texte, titre, QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
           == QMessageBox::Yes;
}

QString Pluriel(int n, const QString& singulier, const QString& pluriel)
{
    return QStringLiteral("%1 %2").arg(n).arg(n > 1 ? pluriel : singulier);
}

// One refusal a line, the first few only.
QString Liste(const QStringList& refus)
{
    QStringList l = refus.mid(0, RefusMontres);
    if (refus.size() > RefusMontres)
        l << QStringLiteral("… et %1").arg(Pluriel(int(refus.size()) - RefusMontres, QStringLiteral("autre"),
                                                  QStringLiteral("autres")));
    return l.join(QLatin1Char('\n'));
}

QString CleType(const QString& type, const QString& appellation)
{
    return Texte::Plie(type) + QChar(0x1F) + Texte::Plie(appellation);
}

struct Ligne {
    int numero;
    Echange::Achat achat;
    int relType;
};

} // namespace

CDChoixImport::CDChoixImport(QWidget* parent, const QString& fichier, int mode)
    : QDialog(parent), m_Fichier(fichier), m_Mode(mode)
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
    OnInitDialog();
}

CDChoixImport::~CDChoixImport() = default;

void CDChoixImport::OnInitDialog()
{
    m_Chemin->FixeCouleurFond(QColor(243, 244, 186));
    m_Chemin->FixeCouleurTexte(QColor(255, 0, 0));
    m_Chemin->setText(m_Fichier);
    m_Chemin->setToolTip(m_Fichier);
    if (m_Mode == Export) {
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
    m_Chemin->setAccessibleName(m_TexteTitre);
}

void CDChoixImport::avance(int fait, int total)
{
    const int v = total > 0 ? int(qint64(fait) * 100 / total) : 100;
    if (v != m_Progression->value())
        m_Progression->setValue(v);
}

void CDChoixImport::OnOK()
{
    m_Progression->setValue(0);
    if (!Echange::CodePageDisponible()) {
        Boites::Erreur(this, QStringLiteral("Le fichier « %1 » est en Windows-1252, mais le convertisseur Windows-1252 "
                                            "n'est pas disponible sur ce système.\nRien n'a été %2.")
                                 .arg(m_Fichier, m_Mode == Export ? QStringLiteral("exporté")
                                                                  : QStringLiteral("importé")));
        return;
    }
    const bool fait = m_Mode == Export ? exporte() : importe();
    if (!fait) {
        m_Progression->setValue(0);
        return;
    }
    ReconstruitArbre();
    accept();
}

bool CDChoixImport::importe()
{
    QFile f(m_Fichier);
    if (!f.open(QIODevice::ReadOnly)) {
        Boites::Erreur(this, QStringLiteral("Le fichier « %1 » ne peut pas être ouvert en lecture.\nRien n'a été "
                                            "importé.")
                                 .arg(m_Fichier));
        return false;
    }
    const QByteArray octets = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        Boites::Erreur(this, QStringLiteral("Le fichier « %1 » ne peut pas être lu jusqu'au bout.\nRien n'a été "
                                            "importé.")
                                 .arg(m_Fichier));
        return false;
    }
    f.close();
    const QStringList lignes = Echange::Lignes(octets);
    if (lignes.isEmpty() || !Echange::PremiereLigneBonne(lignes.first())) {
        Boites::Message(this, QStringLiteral("La structure du fichier n'est pas bonne !"), Erreur, QMessageBox::Ok,
                        QMessageBox::Critical);
        return false;
    }

    // The wine types, the first of each type and appellation, whatever the
    // case of their letters.
    QHash<QString, int> types;
    m_Requete = QStringLiteral("SELECT [Index], Type, Appellation FROM TYPEVIN ORDER BY rowid");
    if (!ParcourtRequete(QStringLiteral("CDChoixImport::OnOK"), m_Requete, {}, [&](const LigneLue& l) {
            const QString cle = CleType(l.Texte(1), l.Texte(2));
            if (!types.contains(cle))
                types.insert(cle, l.Entier(0));
        }))
        return false;

    // Every line is checked before anything is written.
    std::vector<Ligne> acceptees;
    acceptees.reserve(lignes.size());
    QStringList refus;
    QStringList numerosRefuses;
    for (int i = 0; i < lignes.size(); ++i) {
        Ligne l{i + 1, {}, 0};
        QString raison;
        const Echange::Defaut d = Echange::LitLigne(lignes.at(i), &l.achat);
        if (d != Echange::Defaut::Aucun) {
            raison = Echange::Raison(d);
        } else {
            // The type as translated, else as the file spells it (the
            // handheld's name may be the cellar's own).
            l.relType = types.value(CleType(Echange::TypeImporte(l.achat.type), l.achat.appellation));
            if (!l.relType)
                l.relType = types.value(CleType(l.achat.type, l.achat.appellation));
            if (!l.relType)
                raison = QStringLiteral("le vin « %1 » d'appellation « %2 » n'est pas dans la liste des types de vin")
                             .arg(l.achat.type, l.achat.appellation);
        }
        if (raison.isEmpty()) {
            acceptees.push_back(std::move(l));
        } else {
            refus << QStringLiteral("ligne %1 : %2").arg(i + 1).arg(raison);
            numerosRefuses << QString::number(i + 1);
        }
    }
    const int nb = int(acceptees.size());
    if (nb == 0) {
        Boites::Erreur(this, QStringLiteral("Aucune ligne du fichier « %1 » ne peut être importée :\n%2\nRien n'a été "
                                            "importé.")
                                 .arg(m_Fichier, Liste(refus)));
        return false;
    }
    if (!refus.isEmpty()
        && !Oui(this,
                (refus.size() > 1
                     ? QStringLiteral("%1 lignes du fichier « %2 » ne peuvent pas être importées :\n%3\n\n%4. Importer "
                                      "ces achats sans les lignes refusées ?")
                     : QStringLiteral("%1 ligne du fichier « %2 » ne peut pas être importée :\n%3\n\n%4. Importer ces "
                                      "achats sans la ligne refusée ?"))
                    .arg(QString::number(refus.size()), m_Fichier, Liste(refus),
                         nb > 1 ? QStringLiteral("Les %1 autres lignes peuvent l'être").arg(nb)
                                : QStringLiteral("Une ligne peut l'être")),
                Question))
        return false;
    const bool remplace = !m_RadioAjout->isChecked();
    if (remplace
        && !Oui(this,
                QStringLiteral("Tous les achats de votre cave et la place de leurs bouteilles dans les casiers vont "
                               "être supprimés, puis remplacés par %1 du fichier.\nVoulez-vous continuer ?")
                    .arg(nb > 1 ? QStringLiteral("les %1 achats").arg(nb) : QStringLiteral("l'achat")),
                Attention))
        return false;

    // All the lines or none; the emptying goes with them.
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
        for (int i = 0; i < nb; ++i) {
            const Echange::Achat& a = acceptees[i].achat;
            ajout.Execute({TexteColonne(a.nom), acceptees[i].relType, QString(QLatin1String("")), 99, a.millesime,
                           TexteColonne(a.cru), a.nbAchat, a.stock, a.date, a.prix});
            avance(i + 1, nb);
        }
        t.Valide();
    } catch (const DbError&) {
        // The transaction is taken back before the box shows.
        Boites::Message(this, Chaine(32781), Erreur, QMessageBox::Ok, QMessageBox::Warning);
        return false;
    }

    QString texte = QStringLiteral("Votre importation a été effectuée !\n%1.")
                        .arg(Pluriel(nb, QStringLiteral("achat importé"), QStringLiteral("achats importés")));
    if (!numerosRefuses.isEmpty())
        texte += QStringLiteral("\n%1 : %2.")
                     .arg(numerosRefuses.size() > 1 ? QStringLiteral("Lignes refusées") : QStringLiteral("Ligne refusée"),
                          numerosRefuses.join(QStringLiteral(", ")));
    Boites::Message(this, texte, Information, QMessageBox::Ok, QMessageBox::Information);
    return true;
}

bool CDChoixImport::exporte()
{
    // The file is written anew: a second export does not add a second copy.
    const QFileInfo info(m_Fichier);
    if (info.exists() && info.size() > 0
        && !Oui(this,
                QStringLiteral("Le fichier « %1 » existe déjà.\nVoulez-vous le remplacer par l'exportation de votre "
                               "cave ?")
                    .arg(m_Fichier),
                Attention))
        return false;

    QStringList lignes;
    QStringList refus;
    m_Requete = QStringLiteral("SELECT CAVE.[Date Achat], CAVE.Millesime, TYPEVIN.Type, TYPEVIN.Appellation, "
                               "CAVE.Cru, CAVE.[Nom vin], CAVE.[Nbr Achat], CAVE.Stock, CAVE.[Prix Achat] "
                               "FROM CAVE INNER JOIN TYPEVIN ON TYPEVIN.[Index] = CAVE.RelType ORDER BY CAVE.rowid");
    if (!ParcourtRequete(QStringLiteral("CDChoixImport::OnOK"), m_Requete, {}, [&](const LigneLue& l) {
            Echange::Achat a;
            a.date = l.Texte(0);
            a.millesime = l.Entier(1);
            a.type = l.Texte(2);
            a.appellation = l.Texte(3);
            a.cru = l.Texte(4);
            a.nom = l.Texte(5);
            a.nbAchat = l.Reel(6);
            a.stock = l.Entier(7);
            a.prix = l.Reel(8);
            QString ligne;
            const Echange::Defaut d = Echange::EcritLigne(a, &ligne);
            if (d == Echange::Defaut::Aucun)
                lignes << ligne;
            else
                refus << QStringLiteral("« %1 » (%2 %3, millésime %4) : %5")
                             .arg(a.nom, a.type, a.appellation)
                             .arg(a.millesime)
                             .arg(Echange::Raison(d));
        }))
        return false;
    if (!refus.isEmpty()) {
        if (lignes.isEmpty()) {
            Boites::Erreur(this, QStringLiteral("Aucun achat de votre cave ne peut être écrit dans le fichier :\n%1\n"
                                                "Rien n'a été exporté.")
                                     .arg(Liste(refus)));
            return false;
        }
        if (!Oui(this,
                 (refus.size() > 1
                      ? QStringLiteral("%1 achats ne peuvent pas être écrits dans le fichier :\n%2\n\nExporter %3 ?")
                      : QStringLiteral("%1 achat ne peut pas être écrit dans le fichier :\n%2\n\nExporter %3 ?"))
                     .arg(QString::number(refus.size()), Liste(refus),
                          lignes.size() > 1 ? QStringLiteral("les %1 autres achats").arg(lignes.size())
                                            : QStringLiteral("l'autre achat")),
                 Question))
            return false;
    }

    QByteArray octets;
    octets.reserve(lignes.size() * 80);
    for (int i = 0; i < lignes.size(); ++i) {
        octets += Echange::Octets(lignes.at(i));
        avance(i + 1, int(lignes.size()));
    }
    // Written beside and put in place at the end: a failed write leaves the
    // file as it was.
    QSaveFile f(m_Fichier);
    f.setDirectWriteFallback(true);
    if (!f.open(QIODevice::WriteOnly) || f.write(octets) != octets.size() || !f.commit()) {
        f.cancelWriting();
        Boites::Erreur(this, QStringLiteral("Le fichier « %1 » ne peut pas être écrit : vérifiez le dossier et vos "
                                            "droits.\nVotre cave n'a pas été exportée.")
                                 .arg(m_Fichier));
        return false;
    }
    avance(1, 1);
    Boites::Message(this,
                    QStringLiteral("Votre Exportation a été effectuée !\n%1.")
                        .arg(Pluriel(int(lignes.size()), QStringLiteral("achat exporté"), QStringLiteral("achats exportés"))),
                    Information, QMessageBox::Ok, QMessageBox::Information);
    return true;
}
