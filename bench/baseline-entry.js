// markdown-it + highlight.js alone, with the preview's options: the yardstick for the preview.
import markdownit from 'markdown-it';
import hljs from 'highlight.js';

const md = markdownit('default', {
  html: false,
  linkify: true,
  typographer: true,
  highlight(code, language) {
    const body =
      language && hljs.getLanguage(language)
        ? hljs.highlight(code, { language, ignoreIllegals: true }).value
        : md.utils.escapeHtml(code);
    return `<pre class="hljs"><code>${body}</code></pre>`;
  },
});

export function render(text) {
  return md.render(text);
}
