#pragma once
// The steps for the report designer in scripted sessions. The designer that "answer designer stay"
// keeps open takes the "designer" steps that follow, each acting on it as a person would: through
// its page with real mouse events, its property grid, its palette and its buttons.
class TScriptRunner;

// answer designer close         the next designer closes without saving
// answer designer stay          the next designer stays open, and the designer steps that follow
//                               act on it, until designer close
// answer unsaved discard        the next designer close with unsaved edits throws them away
// answer unsaved save           the same, saving them first
// designer select NAME          selects the element or band NAME (the report, with no NAME given
//                               as "")
// designer set PROPERTY "VALUE" gives the property that value in the property grid, on the
//                               selection
// designer drag NAME DX DY      moves the element by DX, DY points with the mouse, from its middle
// designer add KIND BAND        adds an element of that class (TReportLabel, TReportField,
//                               TReportTotal, TReportParameter, TReportSystemData) to the band
//                               from the palette; it is the selection then
// designer undo                 Desfazer
// designer redo                 Refazer
// designer save                 Salvar
// designer screenshot "FILE"   a picture (PNG) of the designer as it is
// designer close                Fechar; fails while there are unsaved edits unless answer unsaved
//                               came before
// expect designer NAME PROPERTY "VALUE"  the property of the element, band or report NAME has
//                               that value, as the definition holds it
void AddDesignerSteps(TScriptRunner& runner);
