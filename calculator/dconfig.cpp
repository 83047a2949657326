/*
 * Builds the currency dialog, fills it from the "Config" settings when it opens, checks each rate
 * typed into the rates list, and writes everything back in one save on "Ok". The rates live in
 * m_Taux, which mirrors the first column of m_Parites: filling and each accepted edit update both,
 * and a refused edit puts the m_Taux text back in the row. m_Remplit marks the code's own writes
 * to the list so that the itemChanged handler ignores them. m_Edition marks an open editor so that
 * the key filter does not start a second one. OnInitDialog must run before OnOK, which saves
 * m_Taux.
 */
#include "calculator/dconfig.h"

#include "calculator/monnaies.h"
#include "calculator/texteformule.h"
#include "calculator/unitesdialogue.h"
#include "core/icones.h"
#include "core/services/boites.h"
#include "core/services/profil.h"
#include "core/services/reglages.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QScrollBar>
#include <QTreeWidget>
#include <cmath>

namespace {

// The dialog's picture: the European flag drawn large, twelve gold stars
// in a circle on blue.
QPixmap image(QSize taille)
{
    QPixmap pm(taille);
    // The transparent fill lets the margin around the flag show the label's background.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The flag keeps a 3:2 ratio inside 90% of both sides: for a 300 by 200 pixmap both bounds
    // give 270, so the flag is 270 by 180, centred with margins of 15 and 10 pixels.
    const double l = qMin(taille.width() * 0.9, taille.height() * 0.9 * 1.5);
    const QRectF drapeau((taille.width() - l) / 2, (taille.height() - l / 1.5) / 2, l, l / 1.5);
    p.fillRect(drapeau, QColor(0, 51, 153));
    const QPointF centre = drapeau.center();
    const double rayon = drapeau.height() / 3;
    const double branche = drapeau.height() / 18;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 204, 0));
    for (int i = 0; i < 12; ++i) {
        // Star i sits i times 30 degrees clockwise from the top of a circle whose radius is a
        // third of the flag's height (sin gives x, minus cos gives y, since y grows downward); a
        // 180-pixel flag gives a radius of 60.
        const double a = i * M_PI / 6;
        const QPointF c = centre + QPointF(rayon * std::sin(a), -rayon * std::cos(a));
        QPolygonF etoile;
        for (int k = 0; k < 10; ++k) {
            // Ten points, 36 degrees apart, alternate between the tip radius (an eighteenth of the
            // height) and 0.382 of it, so each star has five points with its first tip up.
            const double r = (k % 2) ? branche * 0.382 : branche;
            const double b = k * M_PI / 5;
            etoile << c + QPointF(r * std::sin(b), -r * std::cos(b));
        }
        p.drawPolygon(etoile);
    }
    return pm;
}

} // namespace

// Each label beside its own value and default: Australia's dollar,
// South Africa's rand.
const CDConfig::Taux CDConfig::TableTaux[NbTaux] = {
    {"Etats-Unis", Reglages::Dollar, "0.8776", 162},     {"Japon", Reglages::Yen, "107.7", 193},
    {"Canada", Reglages::DollarCanadien, "1.5078", 123}, {"Royaume-Uni", Reglages::Livre, "0.615", 165},
    {"Suisse", Reglages::FrancSuisse, "1.5078", 194},    {"Australie", Reglages::DollarAustralien, "1.7110", 195},
    {"Afrique du Sud", Reglages::Rand, "7.2318", 196},
};

// The text matches the test in OnLvnEndlabeleditParites: a number above 0 of at most LongueurTaux
// characters once the blanks are trimmed.
QString CDConfig::TexteTauxRefuse()
{
    return QStringLiteral("Un taux doit être un nombre supérieur à 0, de 29 caractères au plus.");
}

CDConfig::CDConfig(QWidget* parent) : CDialogue(parent)
{
    setWindowTitle(QStringLiteral("Valeur des monnaies"));
    const UnitesDialogue u(this);
    auto place = [&u](QWidget* w, int x, int y, int l, int h) { u.Place(w, x, y, l, h); };
    setFixedSize(u.Taille(359, 247));

    m_ListeTVA = new QTreeWidget(this);
    m_ListeTVA->setObjectName(QStringLiteral("m_ListeTVA"));
    m_ListeTVA->setAccessibleName(QStringLiteral("Parités et taux de TVA"));
    place(m_ListeTVA, 6, 7, 149, 172);
    auto* photo = new QLabel(this);
    photo->setObjectName(QStringLiteral("Image"));
    place(photo, 163, 7, 189, 174);
    // The picture is drawn once, at the size the label got from place, so it must come after that
    // call.
    photo->setPixmap(image(photo->size()));
    m_Parites = new QTreeWidget(this);
    m_Parites->setObjectName(QStringLiteral("m_Parites"));
    m_Parites->setAccessibleName(QStringLiteral("Valeur des monnaies"));
    place(m_Parites, 55, 186, 147, 54);
    auto* groupe = new QGroupBox(QStringLiteral("Nombre de décimales"), this);
    groupe->setObjectName(QStringLiteral("Groupe"));
    place(groupe, 253, 184, 94, 30);
    m_Curseur = new QSlider(Qt::Horizontal, this);
    m_Curseur->setObjectName(QStringLiteral("m_Curseur"));
    m_Curseur->setAccessibleName(QStringLiteral("Nombre de décimales"));
    m_Curseur->setTickPosition(QSlider::TicksBelow);
    // The range 0 to 10 matches the clamp that OnInitDialog applies to the stored value.
    m_Curseur->setRange(0, 10);
    m_Curseur->setPageStep(1);
    place(m_Curseur, 256, 193, 69, 19);
    m_Decimales = new QLineEdit(this);
    m_Decimales->setObjectName(QStringLiteral("m_Decimales"));
    m_Decimales->setAccessibleName(QStringLiteral("Décimales"));
    m_Decimales->setReadOnly(true);
    // Read-only and disabled: the slider is the only way to change the decimals, and this box only
    // echoes its value.
    m_Decimales->setEnabled(false);
    m_Decimales->setAlignment(Qt::AlignCenter);
    place(m_Decimales, 326, 195, 19, 14);
    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName(QStringLiteral("IDOK"));
    ok->setDefault(true);
    place(ok, 302, 226, 50, 14);

    connect(ok, &QPushButton::clicked, this, &CDConfig::OnOK);
    connect(m_Curseur, &QSlider::valueChanged, this, &CDConfig::OnHScroll);
    connect(m_Parites, &QTreeWidget::itemChanged, this, &CDConfig::OnLvnEndlabeleditParites);
    // The rate is the one editable text of a row: a double click, F2 or
    // Enter edits it; the Enter that ends an edit does not close the dialog.
    m_Parites->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The filter sees the list's key presses before the list does; see eventFilter.
    m_Parites->installEventFilter(this);
    connect(m_Parites, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* l) { edite(l); });
    // closeEditor comes both when an edit is committed and when it is cancelled, so m_Edition
    // drops back whenever the editor closes, and the next Enter or F2 can open a new one.
    connect(m_Parites->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] { m_Edition = false; });
}

void CDConfig::edite(QTreeWidgetItem* ligne)
{
    // With no current row, nothing is opened.
    if (!ligne)
        return;
    m_Edition = true;
    // Only column 0, the rate, is ever edited; the country column stays fixed even though the
    // whole row is flagged editable.
    m_Parites->editItem(ligne, 0);
}

bool CDConfig::eventFilter(QObject* objet, QEvent* e)
{
    if (objet == m_Parites && e->type() == QEvent::KeyPress) {
        const int touche = static_cast<QKeyEvent*>(e)->key();
        // Return, Enter and F2 on the list are always consumed, so they never reach the default
        // "Ok" button; while an editor is open they do nothing more.
        if (touche == Qt::Key_Return || touche == Qt::Key_Enter || touche == Qt::Key_F2) {
            if (!m_Edition)
                edite(m_Parites->currentItem());
            return true;
        }
    }
    return QDialog::eventFilter(objet, e);
}

bool CDConfig::OnInitDialog()
{
    // While this is set, the setText, setIcon and setFlags calls below emit itemChanged, and
    // OnLvnEndlabeleditParites ignores it.
    m_Remplit = true;

    m_Parites->setHeaderLabels({QStringLiteral("Parités"), QStringLiteral("Pays")});
    m_Parites->setRootIsDecorated(false);
    m_Parites->setAllColumnsShowFocus(true);
    m_Parites->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_Parites->setIconSize(QSize(16, 16));
    m_Parites->header()->setStretchLastSection(false);
    m_Parites->header()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_Parites->headerItem()->setTextAlignment(0, Qt::AlignLeft | Qt::AlignVCenter);
    for (int i = 0; i < NbTaux; ++i) {
        // A longer text stored elsewhere is cut to what a rate holds.
        m_Taux[i] = Profil::LitTexte(Profil::Config, TableTaux[i].reglage, QString::fromLatin1(TableTaux[i].defaut))
                        .left(LongueurTaux);
        auto* ligne = new QTreeWidgetItem(m_Parites);
        ligne->setIcon(0, Icone(TableTaux[i].icone));
        ligne->setText(0, m_Taux[i]);
        ligne->setText(1, QString::fromUtf8(TableTaux[i].pays));
        ligne->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        ligne->setFlags(ligne->flags() | Qt::ItemIsEditable);
    }
    // Two equal columns share the inside of the list less the width of a vertical scroll bar, so
    // the rows fit without a horizontal bar even when the vertical one shows.
    const int largeur =
        (m_Parites->width() - 2 * m_Parites->frameWidth() - m_Parites->verticalScrollBar()->sizeHint().width()) / 2;
    m_Parites->setColumnWidth(0, largeur);
    m_Parites->setColumnWidth(1, largeur);

    // One default for the decimals throughout the calculator.
    const int decimales =
        qBound(0, Profil::LitEntier(Profil::Config, Reglages::NDecimal, Reglages::NDecimalDefaut), 10);
    m_Curseur->setValue(decimales);
    m_Decimales->setText(QString::number(decimales));

    m_ListeTVA->setHeaderLabels({QStringLiteral("Pays"), QStringLiteral("Valeurs"), QStringLiteral("Taux TVA")});
    m_ListeTVA->setRootIsDecorated(false);
    m_ListeTVA->setIconSize(QSize(16, 16));
    for (int i = 0; i < NbPaysTVA; ++i) {
        const Pays& pays = TablePays[i];
        const QString parite = QString::fromLatin1(pays.parite);
        // The VAT rate is stored as an integer in hundredths: a stored 1960 becomes 19.6 before
        // Fixe formats it with two decimals.
        const int taux = Profil::LitEntier(Profil::Config, pays.tva, Reglages::TvaDefaut);
        auto* ligne = new QTreeWidgetItem(m_ListeTVA);
        ligne->setIcon(0, Icone(pays.icone));
        ligne->setText(0, QString::fromUtf8(pays.nom));
        // A parity of "0.0" is shown as "H.Z" instead of a number.
        ligne->setText(1, parite == QLatin1String("0.0") ? QStringLiteral("H.Z") : parite);
        ligne->setText(2, Fixe(taux / 100.0, 2));
    }
    // Each column as wide as its longest text (with the flag in the first).
    const QFontMetrics fm(m_ListeTVA->font());
    for (int c = 0; c < 3; ++c) {
        int largeur = fm.horizontalAdvance(m_ListeTVA->headerItem()->text(c));
        for (int i = 0; i < m_ListeTVA->topLevelItemCount(); ++i)
            largeur = qMax(largeur, fm.horizontalAdvance(m_ListeTVA->topLevelItem(i)->text(c)) + (c == 0 ? 24 : 0));
        m_ListeTVA->setColumnWidth(c, largeur + 14);
    }
    m_Remplit = false;
    return true;
}

void CDConfig::OnLvnEndlabeleditParites(QTreeWidgetItem* ligne, int colonne)
{
    // Ignores the code's own writes and any change outside the rate column.
    if (m_Remplit || colonne != 0)
        return;
    const int i = m_Parites->indexOfTopLevelItem(ligne);
    if (i < 0)
        return;
    QString texte = ligne->text(0).trimmed();
    // A comma is taken as the decimal point, so "1,5" is kept as "1.5".
    texte.replace(QLatin1Char(','), QLatin1Char('.'));
    double v = 0;
    // m_Remplit covers the setText calls below, which themselves emit itemChanged.
    m_Remplit = true;
    // The text must pass the length test and EstNombre, and its value must be strictly positive:
    // "0", "-2" and a 30-character text are all refused.
    if (texte.size() <= LongueurTaux && EstNombre(texte, &v) && v > 0) {
        m_Taux[i] = texte;
        ligne->setText(0, texte);
        m_Remplit = false;
        return;
    }
    // A refused text is replaced by the last accepted rate of that row, and m_Remplit is cleared
    // before the warning box is shown.
    ligne->setText(0, m_Taux[i]);
    m_Remplit = false;
    Boites::Message(this, TexteTauxRefuse(), windowTitle(), QMessageBox::Ok, QMessageBox::Warning);
}

// Only the echo box changes here; OnOK reads the value from the slider itself.
void CDConfig::OnHScroll(int position)
{
    // Written on "Ok" only.
    m_Decimales->setText(QString::number(position));
}

void CDConfig::OnOK()
{
    // The decimals and all seven rates go into one list, written by a single Enregistre call.
    Profil::Valeurs valeurs{{Reglages::NDecimal, m_Curseur->value()}};
    for (int i = 0; i < NbTaux; ++i)
        valeurs.append({TableTaux[i].reglage, m_Taux[i]});
    // Not saved: the dialog stays open with what was typed.
    if (!Profil::Enregistre(this, Profil::Config, valeurs))
        return;
    // Reached only after a successful save, just before the dialog closes with accept.
    ChargeTauxDollar();
    accept();
}
