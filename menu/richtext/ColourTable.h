#pragma once
#include "menu/richtext/ControlWords.h"

#include <QColor>
#include <QList>

namespace discora::richtext {

// The document's colours as its colour table (\colortbl) gives them. Entry 0, and any
// entry without components, is the automatic colour.
class ColourTable
{
public:
    // The table starts: the first entry is being read.
    void start();
    // \red, \green or \blue inside the table.
    void component(const WordSpec &s, int param);
    // A byte inside the table; ";" ends an entry. True when one ended.
    bool byte(char c);

    // The colour of this index; invalid for the automatic colour and unknown indexes.
    QColor at(int index) const;

private:
    QList<QColor> m_colours;   // invalid: automatic
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_set = false;
};

} // namespace discora::richtext
