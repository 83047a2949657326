#pragma once

#include <QFontMetrics>
#include <QWidget>
#include <QtMath>

// The calculator's windows are laid out as their templates give them, in
// dialog units: a quarter of the font's average character width across,
// an eighth of its height down.
class UnitesDialogue {
public:
    explicit UnitesDialogue(const QWidget* w)
    {
        const QFontMetrics fm(w->font());
        const double base =
            (fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 26.0 + 1)
            / 2;
        m_x = base / 4;
        m_y = fm.height() / 8.0;
    }
    int X(int unites) const { return qRound(unites * m_x); }
    int Y(int unites) const { return qRound(unites * m_y); }
    QSize Taille(int l, int h) const { return QSize(X(l), Y(h)); }
    void Place(QWidget* w, int x, int y, int l, int h) const { w->setGeometry(X(x), Y(y), X(l), Y(h)); }

private:
    double m_x;
    double m_y;
};
