/*
 * Shows the bitmap picture of one purchase of the cellar, or lets the user choose one. In
 * Visualisation mode, OnInitDialog reads the purchase's Images path from CAVE by its key;
 * otherwise the path starts empty and is chosen with Parcourir. Aperçu loads the path through
 * ChargeImage into m_Image and records in s_ImageChargee whether that worked. EcranImage, laid
 * inside the CadreMoniteur drawing, paints that picture scaled. Enregistrer hands the path back
 * through g_CheminImage, which each start clears so that a cancelled run gives back nothing.
 */
#include "cellar/dimage.h"

#include "core/db/accesbase.h"
#include "core/services/boites.h"
#include "core/services/chaines.h"
#include "core/services/fichiers.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

// The path handed back: emptied when a run starts or when the user declines to associate a
// picture, and set from m_Chemin only by Enregistrer.
QString g_CheminImage;

// Shared by every CDImage: whether the last preview loaded a picture. EcranImage paints the teal
// screen whenever it is false.
bool CDImage::s_ImageChargee = false;

namespace {
// The frame and its screen, in pixels (the dialog's 200 x 167 and
// 166 x 111 units).
constexpr int LargeurCadre = 300;
constexpr int HauteurCadre = 271;
constexpr int LargeurEcran = 249;
constexpr int HauteurEcran = 180;
// The screen is 20 pixels below the frame's top and centred across it: (300 - 249) / 2 = 25 pixels
// in, by integer division.
constexpr int HautEcran = 20;
// Longest path the picture is read from; a longer one is not loaded.
constexpr int LongueurMaxLecture = 299;
// Largest bitmap file shown: a 24-bit picture of 6,000 x 4,000 pixels
// holds 72 MB.
constexpr qint64 TailleMaxImage = qint64(128) << 20;

const QColor Sarcelle(0, 128, 128);
} // namespace

// The picture control: the wine's bitmap scaled to fit, centred, keeping its
// proportions; the empty teal screen when there is none.
class EcranImage : public QWidget {
public:
    EcranImage(const CDImage* dlg, QWidget* parent) : QWidget(parent), m_dlg(dlg)
    {
        setObjectName(QStringLiteral("1016"));
        setFixedSize(LargeurEcran, HauteurEcran);
    }

    // Where the picture is drawn in the control.
    QRect RectImage() const
    {
        const QImage& img = m_dlg->Image();
        if (img.isNull())
            return QRect();
        // Example: a 1000 x 500 picture in the 249 x 180 control scales to 249 x 124 and is placed
        // at (0, 28).
        const QSize taille = img.size().scaled(size(), Qt::KeepAspectRatio);
        return QRect(QPoint((width() - taille.width()) / 2, (height() - taille.height()) / 2), taille);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // The flag is shared by all dialogs, so this dialog's own image is checked as well before
        // drawing.
        if (!CDImage::ImageChargee() || m_dlg->Image().isNull()) {
            p.fillRect(rect(), Sarcelle);
            return;
        }
        // Black fills the bands left where the picture's proportions differ from the control's.
        p.fillRect(rect(), Qt::black);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(RectImage(), m_dlg->Image());
    }

private:
    const CDImage* m_dlg;
};

// The frame drawn as a monitor, whose screen is the picture control.
class CadreMoniteur : public QWidget {
public:
    explicit CadreMoniteur(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("1018"));
        setFixedSize(LargeurCadre, HauteurCadre);
    }

    static QRect RectEcran() { return QRect((LargeurCadre - LargeurEcran) / 2, HautEcran, LargeurEcran, HauteurEcran); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRect ecran = RectEcran();
        // Foot and neck.
        const int bas = ecran.bottom() + 30;
        QPainterPath pied;
        pied.moveTo(width() / 2.0 - 22, bas);
        pied.lineTo(width() / 2.0 + 22, bas);
        pied.lineTo(width() / 2.0 + 30, height() - 14);
        pied.lineTo(width() / 2.0 - 30, height() - 14);
        pied.closeSubpath();
        p.setPen(QPen(QColor(90, 90, 95), 1));
        p.setBrush(QColor(175, 175, 180));
        p.drawPath(pied);
        p.drawRoundedRect(QRectF(width() / 2.0 - 70, height() - 16, 140, 12), 5, 5);
        // The casing around the screen, and the power light.
        QLinearGradient degrade(0, 0, 0, bas);
        degrade.setColorAt(0, QColor(215, 215, 220));
        degrade.setColorAt(1, QColor(160, 160, 168));
        p.setBrush(degrade);
        p.drawRoundedRect(QRectF(2, 2, width() - 4, bas - 2), 10, 10);
        p.setBrush(QColor(40, 40, 45));
        // A dark bezel 4 pixels wide around the screen rectangle; the picture control, a child
        // laid over the same rectangle, paints on top of it.
        p.drawRect(ecran.adjusted(-4, -4, 4, 4));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 200, 70));
        p.drawEllipse(QPointF(width() - 22, bas - 13), 3, 3);
    }
};

CDImage::CDImage(QWidget* parent, Mode mode, const QString& cleAchat)
    : CDialogue(parent),
      m_Mode(mode),
      m_CleAchat(cleAchat)
{
    setObjectName(QStringLiteral("CDImage"));
    setWindowTitle(QStringLiteral("Ajout d'une image au vin"));

    auto* groupe = new QGroupBox(QStringLiteral("Chemin de l'image"));
    m_EditChemin = new QLineEdit;
    m_EditChemin->setObjectName(QStringLiteral("1226"));
    m_EditChemin->setAccessibleName(QStringLiteral("Chemin de l'image"));
    // The path is the one chosen with "Parcourir": what is shown is what the
    // dialog loads and hands back.
    m_EditChemin->setReadOnly(true);
    m_BParcourir = new QPushButton(QStringLiteral("&Parcourir"));
    m_BParcourir->setObjectName(QStringLiteral("1233"));
    auto* ligne = new QHBoxLayout(groupe);
    ligne->addWidget(m_EditChemin, 1);
    ligne->addWidget(m_BParcourir);

    m_BApercu = new QPushButton(QStringLiteral("&Aperçu"));
    m_BApercu->setObjectName(QStringLiteral("1031"));

    m_Cadre = new CadreMoniteur(this);
    // A child of the frame, placed on RectEcran so it lines up with the drawn bezel; it reads the
    // picture back from this dialog.
    m_Ecran = new EcranImage(this, m_Cadre);
    m_Ecran->setGeometry(CadreMoniteur::RectEcran());

    m_BEnregistrer = new QPushButton(QStringLiteral("Enregistrer"));
    m_BEnregistrer->setObjectName(QStringLiteral("IDOK"));
    m_BEnregistrer->setDefault(true);
    m_BAnnuler = new QPushButton(QStringLiteral("Annuler"));
    m_BAnnuler->setObjectName(QStringLiteral("IDCANCEL"));

    auto* apercu = new QHBoxLayout;
    apercu->addWidget(m_BApercu);
    apercu->addStretch(1);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch(1);
    boutons->addWidget(m_BEnregistrer);
    boutons->addWidget(m_BAnnuler);
    boutons->addStretch(1);

    auto* l = new QVBoxLayout(this);
    l->addWidget(groupe);
    l->addLayout(apercu);
    l->addWidget(m_Cadre, 0, Qt::AlignHCenter);
    l->addStretch(1);
    l->addLayout(boutons);
    setMinimumWidth(476);

    connect(m_BApercu, &QPushButton::clicked, this, &CDImage::OnBnClickedBapercu);
    connect(m_BParcourir, &QPushButton::clicked, this, &CDImage::OnBnClickedBparcourir);
    connect(m_BEnregistrer, &QPushButton::clicked, this, &CDImage::OnBnClickedOk);
    connect(m_BAnnuler, &QPushButton::clicked, this, &QDialog::reject);
}

CDImage::~CDImage() = default;

// Undoes the hiding done for Visualisation mode, turning the viewer into a chooser.
void CDImage::modeChoix(const QString& titre)
{
    setWindowTitle(titre);
    m_BEnregistrer->show();
    m_BParcourir->show();
    m_BApercu->show();
    m_EditChemin->setEnabled(true);
}

bool CDImage::OnInitDialog()
{
    // Only a path confirmed in this run goes back to the caller.
    g_CheminImage.clear();

    if (m_Mode == Mode::Visualisation) {
        setWindowTitle(QStringLiteral("Image associée à ce vin"));
        m_BEnregistrer->hide();
        m_BParcourir->hide();
        m_BApercu->hide();
        m_EditChemin->setEnabled(false);
        // OnRecherche gives false when there is no stored path, when the purchase is missing, or
        // when the user declines. Unless FermeAuDemarrage reports the dialog closing, the viewer
        // becomes a chooser.
        if (!OnRecherche() && !FermeAuDemarrage())
            modeChoix(QStringLiteral("Choix de l'image associée à ce vin"));
    } else {
        setWindowTitle(QStringLiteral("Ajout d'une image au vin"));
        // Adding starts with no path, so the first preview shows the empty screen.
        m_Chemin.clear();
    }
    // Whatever path the mode left is previewed at once.
    OnBnClickedBapercu();
    return true;
}

bool CDImage::OnRecherche()
{
    m_Requete = QStringLiteral("SELECT * FROM CAVE WHERE [Index] = ?");
    bool ok = false;
    // The key is trimmed and parsed; a non-number queries -1 instead. For example, " 12 " asks for
    // 12 and "abc" for -1.
    const int cle = m_CleAchat.trimmed().toInt(&ok);
    if (!OuvreRequete(QStringLiteral("CDImage::OnRecherche"), m_Requete, {ok ? cle : -1})) {
        m_Chemin.clear();
        return false;
    }
    FermeRequeteEnSortie fermeture;
    Recordset& rs = *g_pAccesBase->m_pRecordset;
    if (rs.IsEOF()) {
        // No such purchase (none shown, or deleted meanwhile): nothing to
        // show and nothing to associate an image with.
        fermeture.Ferme();
        m_Chemin.clear();
        Boites::Message(this,
                        QStringLiteral("Ce vin n'est pas dans votre cave : aucune image ne peut lui être associée."),
                        QStringLiteral("Information"), QMessageBox::Ok, QMessageBox::Information);
        reject();
        return false;
    }
    const QString chemin = rs.Texte(QStringLiteral("Images"));
    fermeture.Ferme();
    if (!chemin.isEmpty()) {
        m_Chemin = chemin;
        m_EditChemin->setText(m_Chemin);
        return true;
    }
    // Answering No closes the dialog, accepted with no path. Yes still returns false, so
    // OnInitDialog turns the viewer into a chooser.
    if (Boites::Message(this, QStringLiteral("Vous n'avez pas associé d'image à ce vin\rVoulez vous en associer une ?"),
                        QStringLiteral("Question !"), QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
        == QMessageBox::No) {
        g_CheminImage.clear();
        m_Chemin.clear();
        accept();
    }
    return false;
}

bool CDImage::ChargeImage(const QString& chemin)
{
    // Reset first so that every refusal below leaves no picture.
    m_Image = QImage();
    // An outside file: a pipe would block the opening for ever, a device
    // would never end, and the cellar itself is never opened beside the
    // engine. Those are told; a file missing or unreadable is only not
    // shown.
    QFile f;
    qint64 taille = 0;
    const Fichiers::Refus refus = Fichiers::OuvreEnLecture(f, chemin, TailleMaxImage, &taille);
    const auto refuse = [&](const QString& pourquoi) {
        Boites::Erreur(this, pourquoi + QStringLiteral("\nIl ne peut pas être montré comme image du vin."));
        return false;
    };
    switch (refus) {
    case Fichiers::Refus::Aucun: break;
    case Fichiers::Refus::PasOrdinaire:
        return refuse(QStringLiteral("« %1 » n'est pas un fichier ordinaire (c'est un tube, un périphérique ou une "
                                     "prise).")
                          .arg(chemin));
    case Fichiers::Refus::TropGros:
        return refuse(QStringLiteral("Le fichier « %1 » fait %2 : une image du vin ne dépasse pas %3.")
                          .arg(chemin, Fichiers::TexteTaille(taille), Fichiers::TexteTaille(TailleMaxImage)));
    case Fichiers::Refus::Illisible:
        // An unreadable file is reported only when it is an open cellar; otherwise it is simply
        // not shown, like a missing file or a folder.
        if (Fichiers::EstUneBaseOuverte(chemin))
            return refuse(QStringLiteral("« %1 » est un fichier de votre cave, ouverte dans Tonnelix.").arg(chemin));
        return false;
    case Fichiers::Refus::Absent:
    case Fichiers::Refus::Dossier: return false;
    }
    // Bitmap files only, whatever their name says.
    QImageReader lecteur(&f, "bmp");
    // Decoding is forced through the BMP reader, so any other content yields a null image and
    // false.
    lecteur.setDecideFormatFromContent(false);
    QImage img = lecteur.read();
    if (img.isNull())
        return false;
    m_Image = std::move(img);
    return true;
}

void CDImage::OnBnClickedBapercu()
{
    m_Image = QImage();
    // Short-circuit order: an empty path, or one over 299 characters, is never opened and shows no
    // box. A 300-character path therefore previews as the empty screen.
    s_ImageChargee = m_Chemin.size() <= LongueurMaxLecture && !m_Chemin.isEmpty() && ChargeImage(m_Chemin);
    m_EditChemin->setText(m_Chemin);
    m_Ecran->update();
}

void CDImage::OnBnClickedBparcourir()
{
    Boites::DemandeFichier d;
    d.proprietaire = this;
    d.titre = QStringLiteral("Choix du fichier image associé ...");
    d.filtre = Boites::FiltreQt(Chaine(117));
    d.doitExister = true;
    // The new path is only shown here. It is previewed when Aperçu is pressed, and it is what
    // Enregistrer saves even if it was never previewed.
    m_Chemin = Boites::Fichier(d);
    m_EditChemin->setText(m_Chemin);
}

void CDImage::OnBnClickedOk()
{
    // Checked against LongueurMaxChemin, not the preview limit; on refusal the dialog stays open.
    if (m_Chemin.size() > LongueurMaxChemin) {
        Boites::Erreur(this,
                       QStringLiteral("Le chemin de cette image a plus de %1 caractères : il ne peut pas être "
                                      "enregistré avec le vin.\nPlacez l'image dans un dossier au chemin plus court.")
                           .arg(int(LongueurMaxChemin)));
        return;
    }
    // The only place the chosen path is handed back.
    g_CheminImage = m_Chemin;
    accept();
}
