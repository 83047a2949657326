/*
 * Lets the user pick one of seven print orders with radio buttons. The constructor makes one
 * button per entry of Ordres and gives it the id of its order. On Ok, the number of the checked
 * button is written to the caller's int. Cancel leaves that int untouched.
 */
#include "cellar/dchoiximp.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The orders in the order of the radio buttons: control number and caption.
struct Choix {
    const char* controle;
    const char* texte;
};
// The position in this table gives the order number: entry i is order i + 1.
constexpr Choix Ordres[CDChoixImp::NbOrdres] = {
    {"1205", "Impression par Nom du vin"},  {"1206", "Impression par Année "}, {"1207", "Impression par Type de vin"},
    {"1208", "Impression par cru"},         {"1210", "Impression par Stock"},  {"1211", "Impression par Robe"},
    {"1212", "Impression par Appellation"},
};

} // namespace

CDChoixImp::CDChoixImp(QWidget* parent, int* ordre) : CDialogue(parent), m_pOrdre(ordre)
{
    setObjectName(QStringLiteral("CDChoixImp"));
    setWindowTitle(QStringLiteral("Type d'impression "));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 14, 24, 10);
    auto* groupe = new QButtonGroup(this);
    for (int i = 0; i < NbOrdres; ++i) {
        auto* radio = m_Radios[i] = new QRadioButton(QString::fromUtf8(Ordres[i].texte), this);
        radio->setObjectName(QString::fromLatin1(Ordres[i].controle));
        // The group makes the buttons exclusive, so only one order is checked at a time.
        groupe->addButton(radio, i + 1);
        layout->addWidget(radio);
    }
    layout->addSpacing(8);

    auto* boutons = new QDialogButtonBox(this);
    auto* ok = boutons->addButton(QStringLiteral("Ok"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    auto* annuler = boutons->addButton(QStringLiteral("Annulel"), QDialogButtonBox::RejectRole);
    annuler->setObjectName(QStringLiteral("2"));
    boutons->setCenterButtons(true);
    connect(ok, &QPushButton::clicked, this, &CDChoixImp::OnOK);
    connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(boutons);
}

QRadioButton* CDChoixImp::Radio(int ordre) const
{
    // Orders outside 1..7, such as 0 or 8, give nullptr.
    return ordre >= 1 && ordre <= NbOrdres ? m_Radios[ordre - 1] : nullptr;
}

bool CDChoixImp::OnInitDialog()
{
    // The first order is checked at start, so OnOK always finds a checked button and writes a
    // value.
    m_Radios[0]->setChecked(true);
    return true;
}

void CDChoixImp::OnOK()
{
    // The buttons are exclusive, so at most one of them matches and *m_pOrdre gets that button's
    // number.
    for (int i = 0; i < NbOrdres; ++i)
        if (m_Radios[i]->isChecked())
            *m_pOrdre = i + 1;
    accept();
}
