// A rule for the ::before and ::after of every element makes the web view work out both
// pseudo-elements' styles for every element it styles, even where no `content` ever creates
// them: on the preview of a large document that is more than half of all style work (showing a
// 1 MB preview: 0.55–0.69 s of style with them, 0.23–0.27 s without). The base styles that come
// with the page's CSS framework have such rules; this takes the two pseudo-elements out of them.
// The few pseudo-elements the page draws set what they need in rules of their own.

interface SelectorRule {
  selectors: string[];
  remove(): void;
}

const EVERY_BEFORE_OR_AFTER = /^\*?::?(before|after)$/;

/** The selector list without the entries that match every element's ::before or ::after. */
export function withoutUniversalPseudoElements(selectors: readonly string[]): string[] {
  return selectors.filter((selector) => !EVERY_BEFORE_OR_AFTER.test(selector.trim()));
}

/** The build step (a PostCSS plugin) that applies `withoutUniversalPseudoElements` to every rule. */
export function universalPseudoElements() {
  return {
    postcssPlugin: 'universal-pseudo-elements',
    Rule(rule: SelectorRule) {
      const kept = withoutUniversalPseudoElements(rule.selectors);
      if (kept.length === rule.selectors.length) return;
      if (kept.length === 0) rule.remove();
      else rule.selectors = kept;
    },
  };
}
