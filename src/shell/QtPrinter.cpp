/*
 * Sends lines of text to a printer or a PDF file. begin sets up a fresh printer and starts
 * painting, setFont sets the font for the lines that follow, printLine lays each line under the
 * last with word wrap, and end finishes the job. The painter is active only between a successful
 * begin and end, and printLine does nothing outside that span.
 */
#include "QtPrinter.h"

#include <QPrintDialog>
#include <QPrinter>

namespace dm {

QtPrinter::QtPrinter(QWidget* parent, QString pdfPath) : m_parent(parent), m_pdfPath(std::move(pdfPath)) {}

QtPrinter::~QtPrinter() {
    if (m_painter.isActive()) m_painter.end();
}

bool QtPrinter::begin(const QString& documentName) {
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_printer->setDocName(documentName);
    if (!m_pdfPath.isEmpty()) {
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        m_printer->setOutputFileName(m_pdfPath);
    } else {
        QPrintDialog dialog(m_printer.get(), m_parent);
        if (dialog.exec() != QDialog::Accepted) return false;
    }
    m_y = 0;
    // Returns false when painting cannot start, after which printLine does nothing.
    return m_painter.begin(m_printer.get());
}

void QtPrinter::setFont(const QString& family, int pointSize, bool bold) {
    m_font = QFont();
    if (!family.isEmpty()) m_font.setFamily(family);
    if (pointSize > 0) m_font.setPointSize(pointSize);
    m_font.setBold(bold);
}

void QtPrinter::printLine(const QString& text) {
    if (!m_painter.isActive()) return;
    m_painter.setFont(m_font);
    const int width = m_printer->width();
    // CRLF is replaced before lone CRs so that it becomes one break, not two.
    const QString shown = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    const int height =
        shown.isEmpty()
            ? m_painter.fontMetrics().lineSpacing()
            : m_painter.fontMetrics().boundingRect(QRect(0, 0, width, INT_MAX), Qt::TextWordWrap, shown).height();
    // A new page is started only when something is already on the page, so a block taller than a
    // page is drawn on the current one instead of forcing empty pages.
    if (m_y > 0 && m_y + height > m_printer->height()) {
        m_printer->newPage();
        m_y = 0;
    }
    m_painter.drawText(QRect(0, m_y, width, height), Qt::TextWordWrap, shown);
    m_y += height;
}

bool QtPrinter::end() {
    if (!m_painter.isActive()) return false;
    return m_painter.end();
}

}  // namespace dm
