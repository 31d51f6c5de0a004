import { mdRenderer } from '@/markdown/markdownRenderer';
import { styleNonce, webview } from '@/platform';
import { layOutForPrint } from './printLayout';
import { PRINT_STYLESHEET } from './printStyles';

export const EXPORT_CONTENT_ID = 'export-pdf-content';
export const EXPORT_STYLE_ID = 'export-pdf-style';

function printOnlyStylesheet(): string {
  return [
    `#${EXPORT_CONTENT_ID} { display: none; }`,
    '@media print {',
    `  body > *:not(#${EXPORT_CONTENT_ID}) { display: none !important; }`,
    `  #${EXPORT_CONTENT_ID} { display: block !important; }`,
    PRINT_STYLESHEET,
    '}',
  ].join('\n');
}

function createStyleElement(): HTMLStyleElement {
  const style = document.createElement('style');
  style.id = EXPORT_STYLE_ID;
  // The content policy admits only style elements that carry the shell's nonce.
  const nonce = styleNonce();
  if (nonce) style.nonce = nonce;
  style.dataset.testid = EXPORT_STYLE_ID;
  style.textContent = printOnlyStylesheet();
  return style;
}

function createPrintContainer(html: string): HTMLDivElement {
  const container = document.createElement('div');
  container.id = EXPORT_CONTENT_ID;
  container.dataset.testid = EXPORT_CONTENT_ID;
  container.innerHTML = `<main class="pdf-content">${html}</main>`;
  layOutForPrint(container.firstElementChild as HTMLElement);
  return container;
}

/**
 * Prints the document through the web view's print dialog. Resolves once printing has ended:
 * when the shell answers the print request (the dialog closed: printed, cancelled or failed) or
 * at "afterprint", whichever comes first. No timer ends it: the shell answers every request, and
 * the container must stay for as long as the user keeps the dialog open. `folder` (the document's
 * folder) is where "Print to File" proposes the file. A rendering failure rejects before
 * anything is added to the page.
 */
export async function exportToPdf(markdown: string, title: string, folder?: string | null): Promise<void> {
  // Images resolve with the rule the preview's latest rendering installed.
  const html = mdRenderer.render(markdown);
  const printTitle = title.trim() || 'Untitled';
  const style = createStyleElement();
  const container = createPrintContainer(html);
  document.head.appendChild(style);
  document.body.appendChild(container);
  const keptTitle = document.title;
  document.title = printTitle;

  return new Promise<void>((resolve) => {
    let ended = false;
    const end = () => {
      if (ended) return;
      ended = true;
      document.title = keptTitle;
      style.remove();
      container.remove();
      window.removeEventListener('afterprint', end);
      resolve();
    };
    window.addEventListener('afterprint', end);
    try {
      webview.print(folder).then(end, end);
    } catch (error) {
      console.error('window.print() threw:', error);
      end();
    }
  });
}
