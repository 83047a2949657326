#pragma once

#include <QDialog>
#include <QString>

class QListWidget;

// The formula picked in "Formules enregistrées", read by the calculator
// page after the dialog ends with OK. Empty at start-up.
extern QString g_FormuleChoisie;

// The stored formulas: section "Formules", values "0" to "999", each a
// formula or empty (a free slot).
namespace FormulesStockees {
inline constexpr int NbPlaces = 1000;
// Writes the formula into the first free slot; gives its number, -1 when
// all are taken.
int Stocke(const QString& formule);
QString Lit(int place);
void Efface(int place);
} // namespace FormulesStockees

// "Formules enregistrées": the stored formulas in slot order; OK (or a
// double click) picks one, "&Effacer" empties the chosen one's slot.
// Each line keeps its slot number, so that of two equal formulas the one
// chosen is the one deleted.
class CDStockFormule : public QDialog {
    Q_OBJECT
public:
    explicit CDStockFormule(QWidget* parent = nullptr);

    int exec() override;
    void OnInitDialog();

    // The text of the box shown when no line is selected.
    static QString TexteSansChoix();

    QListWidget* m_Liste = nullptr; // 1134

public slots:
    void OnOK();
    void OnBnClickedEffacer();
    void OnLbnDblclkListe();

private:
    bool m_Initialise = false;
};
