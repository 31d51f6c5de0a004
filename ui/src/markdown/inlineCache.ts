import type { MarkdownIt, StateCore, Token } from 'markdown-it';

// Parsing inline markup is most of the cost of parsing a document, and an edit changes one
// paragraph out of thousands. Each inline run depends only on its own text and on the document's
// link reference definitions, so its finished children (inline parse, linkify, typographic
// replacements, smart quotes, text joining) are kept per text and reused as long as the
// definitions stay the same. Renderer rules must treat tokens as read-only: they are shared.

type CoreRule = (state: StateCore) => void;

const INLINE_STAGES = ['inline', 'linkify', 'replacements', 'smartquotes', 'text_join'];

export function installInlineCache(md: MarkdownIt): void {
  const rules = md.core.ruler.__rules__;
  const stages = INLINE_STAGES.map((name) => rules.find((rule: { name: string }) => rule.name === name)!.fn as CoreRule);
  let current = new Map<string, Token[]>();
  let previous = new Map<string, Token[]>();
  let referencesKey = '';

  function finishedChildren(token: Token, state: StateCore): Token[] {
    const cached = current.get(token.content) ?? previous.get(token.content);
    if (cached) return cached;
    const single = new md.core.State('', md, state.env);
    single.tokens = [token];
    for (const stage of stages) stage(single);
    return token.children ?? [];
  }

  function cachedInline(state: StateCore): void {
    const key = JSON.stringify((state.env as { references?: unknown }).references ?? {});
    if (key !== referencesKey) {
      current = new Map();
      previous = new Map();
      referencesKey = key;
    }
    const used = new Map<string, Token[]>();
    for (const token of state.tokens) {
      if (token.type !== 'inline') continue;
      token.children = finishedChildren(token, state);
      used.set(token.content, token.children);
    }
    previous = current;
    current = used;
  }

  md.core.ruler.at('inline', cachedInline);
  md.core.ruler.disable(INLINE_STAGES.slice(1));
}
