/*
 * Exposes a rack grid to screen readers. A factory, installed once, gives Qt an AccessibleGrille
 * for each CGrilleCasier, and that grid acts as a table whose children are the rack's cells in row
 * order. Each cell's AccessibleCase is made when first asked for, registered with QAccessible and
 * cached by column and row. The grid's destructor deletes these cell interfaces. A cell reads its
 * state, text and rectangle from the grid on every query, and its press action calls
 * CGrilleCasier::Presse. IndexCase gives the child index that change events name.
 */
#include "cellar/racks/grilleaccessible.h"

#include "cellar/racks/grillecasier.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

// Any state not listed here reads "occupée".
QString TexteEtat(int etat)
{
    switch (etat) {
    case CaseVide: return QStringLiteral("vide");
    case CaseRouge: return QStringLiteral("bouteille de vin rouge");
    case CaseBlanc: return QStringLiteral("bouteille de vin blanc");
    case CaseRose: return QStringLiteral("bouteille de vin rosé ou autre");
    case CaseMarquee: return QStringLiteral("marquée");
    case CaseInconnue: return QStringLiteral("bouteille d'un vin qui n'est plus dans la cave");
    case CaseASupprimer: return QStringLiteral("à supprimer");
    case CaseSelection: return QStringLiteral("bouteille du vin choisi");
    default: return QStringLiteral("occupée");
    }
}

// One cell of the rack: not a widget of its own.
class AccessibleCase : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    AccessibleCase(CGrilleCasier* grille, int colonne, int rangee)
        : m_grille(grille),
          m_colonne(colonne),
          m_rangee(rangee)
    {
    }

    bool isValid() const override
    {
        // The grid may shrink after a cell interface was made, or its widget may be destroyed,
        // which nulls the QPointer; such a cell then answers with empty text and an empty
        // rectangle.
        return m_grille && m_colonne <= m_grille->NbColonnes() && m_rangee <= m_grille->NbRangees();
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_grille ? m_grille->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_grille.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return QString();
        const int etat = m_grille->Etat(m_colonne, m_rangee);
        const QString ou = QStringLiteral("Rangée %1, colonne %2").arg(Casier::LettreRangee(m_rangee)).arg(m_colonne);
        // A bottle whose purchase is gone is said by its state alone.
        QString vin;
        // RechercheVin queries the stored bottle, so it runs only for the two texts that show its
        // result; a Value read makes no query.
        if (etat != CaseVide && etat != CaseInconnue && (t == QAccessible::Name || t == QAccessible::Description))
            vin = m_grille->RechercheVin(m_colonne, m_rangee);
        switch (t) {
        case QAccessible::Name:
            // For a red bottle at column 3 this reads "Rangée", the row's letter, ", colonne 3 :
            // bouteille de vin rouge, " and then the wine's description.
            return ou + QStringLiteral(" : ") + TexteEtat(etat)
                + (vin.isEmpty() ? QString() : QStringLiteral(", ") + vin);
        case QAccessible::Description: return vin;
        case QAccessible::Value: return TexteEtat(etat);
        default: return QString();
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid())
            return QRect();
        const QRect r = m_grille->RectCase(m_colonne, m_rangee);
        // Accessibility rectangles are in screen coordinates, so the cell's widget rectangle is
        // moved by the grid's global position.
        return QRect(m_grille->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        // A cell whose grid is gone or hidden reports itself invisible.
        if (!m_grille || !m_grille->isVisible())
            s.invisible = true;
        if (m_grille && !m_grille->isEnabled())
            s.disabled = true;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        // The action emits the same signal as a click, and only for a cell still inside the rack.
        if (action == pressAction() && isValid())
            m_grille->Presse(m_colonne, m_rangee);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<CGrilleCasier> m_grille;
    int m_colonne;
    int m_rangee;
};

// The grid: a table of the rack's cells, row by row.
class AccessibleGrille : public QAccessibleWidget {
public:
    explicit AccessibleGrille(CGrilleCasier* grille) : QAccessibleWidget(grille, QAccessible::Table) {}
    ~AccessibleGrille() override
    {
        // The registered cell interfaces belong to QAccessible by id, so they are released here
        // with the grid.
        for (QAccessible::Id id : std::as_const(m_cases))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return grille()->NbColonnes() * grille()->NbRangees(); }
    QAccessibleInterface* child(int index) const override
    {
        const int colonnes = grille()->NbColonnes();
        if (index < 0 || index >= childCount() || colonnes <= 0)
            return nullptr;
        // Children run row by row. With 5 columns, index 7 gives column 7 % 5 + 1 = 3 and row 7 /
        // 5 + 1 = 2, and IndexCase(3, 2, 5) gives 7 back.
        return Case(index % colonnes + 1, index / colonnes + 1);
    }
    int indexOfChild(const QAccessibleInterface* enfant) const override
    {
        // A linear scan in which each child() call may create a missing cell interface.
        for (int i = 0; i < childCount(); ++i)
            if (child(i) == enfant)
                return i;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // The screen point is mapped into the grid; headers and margins give no child.
        if (const std::optional<QPoint> c = grille()->CaseSous(grille()->mapFromGlobal(QPoint(x, y))))
            return Case(c->x(), c->y());
        return nullptr;
    }

private:
    CGrilleCasier* grille() const { return static_cast<CGrilleCasier*>(widget()); }
    // The cells' interfaces are made once and kept: a screen reader holds
    // on to them between calls.
    QAccessibleInterface* Case(int colonne, int rangee) const
    {
        // Rows never reach TailleGrille, because the drawn count is bounded by it, so each column
        // and row gives a distinct key.
        const int cle = colonne * Casier::TailleGrille + rangee;
        auto it = m_cases.constFind(cle);
        if (it == m_cases.constEnd()) {
            auto* c = new AccessibleCase(grille(), colonne, rangee);
            // Once registered, QAccessible holds the interface under the returned id, and later
            // calls fetch it by that id.
            it = m_cases.insert(cle, QAccessible::registerAccessibleInterface(c));
        }
        return QAccessible::accessibleInterface(*it);
    }
    // Filled lazily from const methods such as child().
    mutable QHash<int, QAccessible::Id> m_cases;
};

QAccessibleInterface* Fabrique(const QString& classe, QObject* objet)
{
    // Any other class gets null, so Qt uses its other factories or its default interface.
    if (classe == QLatin1String("CGrilleCasier") && objet && objet->isWidgetType())
        return new AccessibleGrille(static_cast<CGrilleCasier*>(objet));
    return nullptr;
}

} // namespace

namespace GrilleAccessible {

void Installe()
{
    // A function-local static is initialised once, so every grid's constructor may call Installe
    // while the factory is installed a single time.
    static const bool fait = [] {
        QAccessible::installFactory(Fabrique);
        return true;
    }();
    Q_UNUSED(fait);
}

// Takes 1-based column and row, matching the order used by AccessibleGrille::child.
int IndexCase(int colonne, int rangee, int nbColonnes) { return (rangee - 1) * nbColonnes + (colonne - 1); }

} // namespace GrilleAccessible
