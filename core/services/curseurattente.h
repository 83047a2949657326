#pragma once

#include <QApplication>

// The wait cursor for as long as the object lives, whatever way the scope
// ends: the program shows that it works through a long step.
class CurseurAttente {
public:
    CurseurAttente() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CurseurAttente() { QApplication::restoreOverrideCursor(); }
    CurseurAttente(const CurseurAttente&) = delete;
    CurseurAttente& operator=(const CurseurAttente&) = delete;
};

// The usual pointer for as long as the object lives, over a wait cursor
// that a long step shows behind it: a box or a dialog that waits for the
// user (a read that failed within that step) is not shown as busy. Nothing
// changes where no cursor is set.
class CurseurNormal {
public:
    CurseurNormal() : m_pose(QApplication::overrideCursor() != nullptr)
    {
        if (m_pose)
            QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~CurseurNormal()
    {
        if (m_pose)
            QApplication::restoreOverrideCursor();
    }
    CurseurNormal(const CurseurNormal&) = delete;
    CurseurNormal& operator=(const CurseurNormal&) = delete;

private:
    bool m_pose;
};
