// Placeholder until the tab bar is built: holds the tab strip's place in the frame.
export function TabBar() {
  return <div data-testid="tab-bar" className="h-9 shrink-0 bg-[var(--color-mantle)] border-b border-[var(--color-border)]" />;
}
