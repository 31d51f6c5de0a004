export function ToolbarSeparator() {
  return <div className="w-px h-5 bg-[var(--color-border)] mx-1" />;
}
