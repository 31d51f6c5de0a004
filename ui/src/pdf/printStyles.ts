import { PRINT_KEEP_CLASS, PRINT_LONG_WORD_CLASS } from './printLayout';

// The printed document always looks like light paper, whatever the page's theme.
export const PRINT_STYLESHEET = `
@page {
  size: A4;
  margin: 1.5cm;
}

:root {
  --pp-text: #4c4f69;
  --pp-accent: #1e66f5;
  --pp-border: #ccd0da;
  --pp-surface: #eff1f5;
  --pp-code-bg: #e6e9ef;
  --pp-quote-fg: #6c6f85;
}

/* The screen layout fixes the body to the viewport and clips it: lift that, or only the first
   screenful would print. */
html,
body {
  height: auto !important;
  width: auto !important;
  overflow: visible !important;
  margin: 0 !important;
  padding: 0 !important;
  background: #ffffff !important;
  color: var(--pp-text) !important;
  font-family: -apple-system, BlinkMacSystemFont, "Segoe UI", system-ui, sans-serif !important;
  font-size: 11pt !important;
  line-height: 1.55 !important;
  print-color-adjust: exact;
  -webkit-print-color-adjust: exact;
}

#export-pdf-content {
  height: auto !important;
  width: auto !important;
  overflow: visible !important;
}

/* Paper cannot scroll: a word or address longer than the line breaks where it has to. */
main.pdf-content {
  max-width: 100%;
  padding: 0;
  overflow: visible;
  overflow-wrap: break-word;
}

main.pdf-content > :first-child,
main.pdf-content > div.${PRINT_KEEP_CLASS}:first-child > :first-child {
  margin-top: 0;
}

main.pdf-content > :last-child,
main.pdf-content > div.${PRINT_KEEP_CLASS}:last-child > :last-child {
  margin-bottom: 0;
}

.${PRINT_KEEP_CLASS} {
  break-inside: avoid;
}

.${PRINT_LONG_WORD_CLASS} {
  overflow-wrap: anywhere;
}

h1, h2, h3, h4, h5, h6 {
  color: var(--pp-text);
  font-weight: 600;
  line-height: 1.3;
  break-after: avoid;
}

h1 {
  font-size: 1.85em;
  margin: 0.6em 0 0.3em;
}

h2 {
  font-size: 1.45em;
  margin: 0.9em 0 0.3em;
}

h3 {
  font-size: 1.2em;
  margin: 0.9em 0 0.3em;
}

h4 {
  font-size: 1.05em;
  margin: 0.9em 0 0.3em;
}

p {
  margin: 0.5em 0;
  orphans: 3;
  widows: 3;
}

ul, ol {
  padding-left: 1.5em;
  margin: 0.5em 0;
}

ul {
  list-style-type: disc;
}

ol {
  list-style-type: decimal;
}

ul ul {
  list-style-type: circle;
}

ul ul ul {
  list-style-type: square;
}

pre {
  background: var(--pp-code-bg);
  border: 1px solid var(--pp-border);
  border-radius: 4px;
  padding: 0.75em 1em;
  white-space: pre-wrap;
  overflow: visible;
  font-size: 0.9em;
  break-inside: avoid;
}

/* The code font's ligatures would print one glyph, and no text, for != <= >= -> and more. */
code {
  font-family: "JetBrains Mono", "Fira Code", "Menlo", monospace;
  font-size: 0.9em;
  font-variant-ligatures: none;
}

p code, li code, td code {
  background: var(--pp-surface);
  padding: 0.1em 0.3em;
  border-radius: 3px;
}

pre code {
  background: transparent;
  padding: 0;
}

table {
  width: 100%;
  border-collapse: collapse;
  margin: 0.75em 0;
  break-inside: avoid;
}

th, td {
  border: 1px solid var(--pp-border);
  padding: 0.4em 0.6em;
  text-align: left;
  vertical-align: top;
}

th {
  background: var(--pp-surface);
  font-weight: 600;
}

blockquote {
  border-left: 3px solid var(--pp-accent);
  margin: 0.75em 0;
  padding: 0.1em 0 0.1em 1em;
  color: var(--pp-quote-fg);
  break-inside: avoid;
}

a {
  color: var(--pp-accent);
  text-decoration: underline;
}

hr {
  border: none;
  border-top: 1px solid var(--pp-border);
  margin: 1.25em 0;
}

img {
  max-width: 100%;
  height: auto;
  break-inside: avoid;
}

.hljs { color: var(--pp-text); }
.hljs-comment, .hljs-quote { color: #8c8fa1; font-style: italic; }
.hljs-keyword, .hljs-selector-tag { color: #8839ef; }
.hljs-string, .hljs-meta-string { color: #40a02b; }
.hljs-number, .hljs-literal, .hljs-built_in { color: #fe640b; }
.hljs-title, .hljs-section, .hljs-name { color: #1e66f5; }
.hljs-attr, .hljs-attribute, .hljs-symbol { color: #df8e1d; }
.hljs-type, .hljs-class .hljs-title { color: #d20f39; }
.hljs-tag { color: #4c4f69; }
.hljs-deletion { background: #f9d4d4; }
.hljs-addition { background: #d4f5d4; }
.hljs-emphasis { font-style: italic; }
.hljs-strong { font-weight: 700; }
`;
