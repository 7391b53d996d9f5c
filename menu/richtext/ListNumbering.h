#pragma once
#include "menu/richtext/ControlWords.h"
#include "menu/richtext/GroupState.h"

#include <QString>

namespace discora::richtext {

class Decoders;
class FontTable;

// Legacy paragraph numbering (\pn): reads the definitions and makes the labels of the
// list paragraphs whose writer left them to the reader.
class ListNumbering
{
public:
    // \pn: a definition starts.
    void startDefinition() { m_new = Numbering(); }
    // A word inside the definition; \pntxtb and \pntxta send the group's text to
    // `dest`.
    void word(const WordSpec &s, bool hasParam, int param, Dest &dest);
    // A byte of the text before or after the number.
    void byte(char c, Dest dest);
    // The definition's group closes: the numbering its paragraphs take. Writers repeat
    // the definition, start included, in every paragraph of a list: the count goes on
    // while the list does.
    Numbering commit();

    // The label a paragraph of this numbering starts with; empty when it has none or
    // its list's labels are written out.
    QString label(const Numbering &n, const FontTable &fonts, int documentCodePage, Decoders &decoders);
    // A paragraph ends: it carried a written label or not, under this numbering.
    void paragraphEnded(bool hadLabel, const Numbering &n);
    // \pard: the next list's labels may be the reader's again.
    void paragraphDefaults() { m_labelsWritten = false; }

private:
    Numbering m_new;               // the one being read
    Numbering m_last;              // the list the previous paragraphs belonged to
    bool m_labelsWritten = false;  // the current list's items carry labels written out
    int m_next = 1;
};

} // namespace discora::richtext
