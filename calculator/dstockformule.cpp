/*
 * Keeps formulas in the "Formules" settings section, one per numbered slot, and lets the user pick
 * or delete one. Stocke, OnInitDialog and Efface all treat an empty value as a free slot. The
 * dialog lists only the filled slots, and each line carries its slot number in Qt::UserRole. OK
 * copies the current line's text into g_FormuleChoisie, and "&Effacer" empties that line's slot
 * before removing the line.
 */
#include "calculator/dstockformule.h"

#include "calculator/unitesdialogue.h"
#include "core/services/boites.h"
#include "core/services/profil.h"

#include <QListWidget>
#include <QPushButton>

// Set only by OnOK; nothing here clears it.
QString g_FormuleChoisie;

namespace FormulesStockees {

QString Lit(int place) { return Profil::LitTexte(Profil::Formules, QString::number(place)); }

// Erasing writes an empty text, which frees the slot for the next Stocke.
bool Efface(int place) { return Profil::EcritTexte(Profil::Formules, QString::number(place), QString()); }

int Stocke(const QString& formule)
{
    // The section is read once: if slots 0 and 1 hold formulas and slot 2 is empty, the formula
    // goes into "2" and 2 is returned. A failed write gives NonEcrite without trying another slot.
    const QHash<QString, QString> stockees = Profil::LitSection(Profil::Formules);
    for (int i = 0; i < NbPlaces; ++i) {
        if (stockees.value(QString::number(i)).isEmpty())
            return Profil::EcritTexte(Profil::Formules, QString::number(i), formule) ? i : NonEcrite;
    }
    return Pleines;
}

} // namespace FormulesStockees

CDStockFormule::CDStockFormule(QWidget* parent) : CDialogue(parent)
{
    setWindowTitle(QStringLiteral("Formules enregistrées"));
    const UnitesDialogue u(this);
    auto place = [&u](QWidget* w, int x, int y, int l, int h) { u.Place(w, x, y, l, h); };
    setFixedSize(u.Taille(186, 113));
    m_Liste = new QListWidget(this);
    m_Liste->setObjectName(QStringLiteral("m_Liste"));
    m_Liste->setAccessibleName(QStringLiteral("Formules enregistrées"));
    place(m_Liste, 7, 7, 172, 81);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("IDOK"));
    ok->setDefault(true);
    place(ok, 9, 92, 50, 14);
    auto* effacer = new QPushButton(QStringLiteral("&Effacer"), this);
    effacer->setObjectName(QStringLiteral("1130"));
    place(effacer, 68, 92, 50, 14);
    auto* quitter = new QPushButton(QStringLiteral("Quitter"), this);
    quitter->setObjectName(QStringLiteral("IDCANCEL"));
    place(quitter, 127, 92, 50, 14);
    connect(ok, &QPushButton::clicked, this, &CDStockFormule::OnOK);
    connect(effacer, &QPushButton::clicked, this, &CDStockFormule::OnBnClickedEffacer);
    connect(quitter, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_Liste, &QListWidget::itemDoubleClicked, this, &CDStockFormule::OnLbnDblclkListe);
    // What shows as chosen is chosen: the list makes its first line current
    // when it takes the focus, and a line that becomes current is selected
    // with it, so that it shows as chosen whatever has the focus.
    m_Liste->setSelectionMode(QAbstractItemView::SingleSelection);
    // The selection follows the current line, so OnOK and OnBnClickedEffacer act on the line that
    // shows as chosen.
    connect(m_Liste, &QListWidget::currentItemChanged, this, [](QListWidgetItem* ligne) {
        if (ligne)
            ligne->setSelected(true);
    });
}

QString CDStockFormule::TexteSansChoix() { return QStringLiteral("Choisissez d'abord une formule dans la liste."); }

bool CDStockFormule::OnInitDialog()
{
    const QHash<QString, QString> stockees = Profil::LitSection(Profil::Formules);
    for (int i = 0; i < FormulesStockees::NbPlaces; ++i) {
        const QString f = stockees.value(QString::number(i));
        if (f.isEmpty())
            continue;
        auto* ligne = new QListWidgetItem(f, m_Liste);
        // The slot number is kept because rows skip the empty slots and shift after a deletion.
        ligne->setData(Qt::UserRole, i);
    }
    // No line is current at first, so OK or "&Effacer" before any choice shows the TexteSansChoix
    // box.
    m_Liste->setCurrentRow(-1);
    return true;
}

void CDStockFormule::OnOK()
{
    QListWidgetItem* ligne = m_Liste->currentItem();
    if (!ligne) {
        Boites::Message(this, TexteSansChoix(), windowTitle());
        return;
    }
    // The line's own text is used; the setting is not read again.
    g_FormuleChoisie = ligne->text();
    accept();
}

// A double click does exactly what OK does.
void CDStockFormule::OnLbnDblclkListe() { OnOK(); }

void CDStockFormule::OnBnClickedEffacer()
{
    QListWidgetItem* ligne = m_Liste->currentItem();
    if (!ligne) {
        Boites::Message(this, TexteSansChoix(), windowTitle());
        return;
    }
    // The slot comes from the stored number, not the row, so the line deleted is the one chosen
    // even when two formulas are equal.
    if (!FormulesStockees::Efface(ligne->data(Qt::UserRole).toInt())) {
        Profil::SignaleEchec(this);
        return;
    }
    // Deleting the item removes it from the list; clearing the current row afterwards means the
    // next action needs a new choice.
    delete ligne;
    m_Liste->setCurrentRow(-1);
}
