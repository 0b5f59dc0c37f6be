/*
 * Shows code with line numbers in a strip beside the text and, for SQL, colours it line by line.
 * The strip is a child widget that only forwards its size and painting to the editor, which knows
 * the blocks and their places. The editor keeps a left margin as wide as the strip, scrolls or
 * repaints the strip whenever the text view updates, and refits it on each resize. Colouring hangs
 * on the document and needs no call from the editor once made.
 */
#include "qr/designer/CodeEditor.h"

#include <QFontDatabase>
#include <QPainter>
#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextBlock>

class TCodeEditor::TNumbers : public QWidget {
 public:
  explicit TNumbers(TCodeEditor& editor) : QWidget(&editor), editor_(editor) {}
  // The height of 0 is no request: resizeEvent gives the strip its real height.
  QSize sizeHint() const override { return QSize(editor_.NumbersWidth(), 0); }

 protected:
  void paintEvent(QPaintEvent* event) override { editor_.PaintNumbers(event); }

 private:
  TCodeEditor& editor_;
};

namespace {
// SQL's key words in blue, texts in red, :PARAMETERS in purple and comments in green.
class TSqlHighlighter : public QSyntaxHighlighter {
 public:
  explicit TSqlHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {}

 protected:
  // Rules run in order and a later format replaces an earlier one on the same characters, so a key
  // word inside a comment ends up green, not blue.
  void highlightBlock(const QString& line) override {
    for (const TRule& rule : Rules()) {
      for (auto match = rule.pattern.globalMatch(line); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        setFormat(static_cast<int>(m.capturedStart()), static_cast<int>(m.capturedLength()),
                  rule.format);
      }
    }
  }

 private:
  struct TRule {
    QRegularExpression pattern;
    QTextCharFormat format;
  };
  // Made and compiled once for every editor.
  static const std::vector<TRule>& Rules() {
    static const std::vector<TRule> rules = MakeRules();
    return rules;
  }
  // The order of the rules is their precedence, lowest first: words, parameters, texts, comments.
  static std::vector<TRule> MakeRules() {
    std::vector<TRule> rules;
    QTextCharFormat word;
    word.setForeground(QColor(0, 0, 160));
    word.setFontWeight(QFont::Bold);
    rules.push_back(
        {QRegularExpression(
             "\\b(SELECT|FROM|WHERE|AND|OR|NOT|IN|IS|NULL|AS|ON|JOIN|LEFT|RIGHT|INNER|OUTER|GROUP|"
             "BY|ORDER|HAVING|UNION|ALL|DISTINCT|CASE|WHEN|THEN|ELSE|END|BETWEEN|LIKE|EXISTS|"
             "CAST|COUNT|SUM|MIN|MAX|AVG|DESC|ASC|TRIM|RTRIM|TRAILING|DATE)\\b",
             QRegularExpression::CaseInsensitiveOption),
         word});
    QTextCharFormat param;
    param.setForeground(QColor(128, 0, 128));
    rules.push_back({QRegularExpression(":[A-Za-z_][A-Za-z0-9_]*"), param});
    QTextCharFormat text;
    text.setForeground(QColor(170, 0, 0));
    rules.push_back({QRegularExpression("'[^']*'"), text});
    QTextCharFormat comment;
    comment.setForeground(QColor(0, 120, 0));
    rules.push_back({QRegularExpression("--[^\\n]*"), comment});
    for (TRule& rule : rules) rule.pattern.optimize();
    return rules;
  }
};
}  // namespace

TCodeEditor::TCodeEditor(QWidget* parent, const char* name, bool sql)
    : QPlainTextEdit(parent), numbers_(new TNumbers(*this)) {
  setObjectName(name);
  setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  setLineWrapMode(QPlainTextEdit::NoWrap);
  // The document owns the highlighter as its parent, so no pointer is kept.
  if (sql) new TSqlHighlighter(document());
  connect(this, &QPlainTextEdit::blockCountChanged, this,
          [this] { setViewportMargins(NumbersWidth(), 0, 0, 0); });
  connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& rect, int dy) {
    // A nonzero dy means the view scrolled, so the strip's pixels move along; otherwise only the
    // changed band of it is repainted.
    if (dy) {
      numbers_->scroll(0, dy);
    } else {
      numbers_->update(0, rect.y(), numbers_->width(), rect.height());
    }
  });
  setViewportMargins(NumbersWidth(), 0, 0, 0);
}

int TCodeEditor::NumbersWidth() const {
  const auto digits = static_cast<int>(QString::number(std::max(1, blockCount())).size());
  return 8 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * std::max(2, digits);
}

void TCodeEditor::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  const QRect area = contentsRect();
  numbers_->setGeometry(QRect(area.left(), area.top(), NumbersWidth(), area.height()));
}

void TCodeEditor::PaintNumbers(QPaintEvent* event) {
  QPainter painter(numbers_);
  painter.fillRect(event->rect(), QColor(240, 240, 240));
  painter.setPen(QColor(120, 120, 120));
  QTextBlock block = firstVisibleBlock();
  int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
  // Starts at the first block in view and stops below the area to repaint, so the cost does not
  // grow with the length of the text.
  while (block.isValid() && top <= event->rect().bottom()) {
    const int height = qRound(blockBoundingRect(block).height());
    if (block.isVisible()) {
      painter.drawText(0, top, numbers_->width() - 4, height, Qt::AlignRight,
                       QString::number(block.blockNumber() + 1));
    }
    block = block.next();
    top += height;
  }
}

void TCodeEditor::GoToLine(int line) {
  const QTextBlock block = document()->findBlockByNumber(std::max(0, line - 1));
  if (!block.isValid()) return;
  QTextCursor cursor(block);
  cursor.select(QTextCursor::LineUnderCursor);
  setTextCursor(cursor);
  setFocus();
}
