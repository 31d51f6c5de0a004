// Placeholder until the files panel is built: holds the panel's place, props and handle in the frame.
import { forwardRef, useImperativeHandle, type CSSProperties } from 'react';

export interface FilesPanelHandle {
  triggerNewFolder: () => void;
}

export interface FilesPanelProps {
  style?: CSSProperties;
  className?: string;
}

export const FilesPanel = forwardRef<FilesPanelHandle, FilesPanelProps>(function FilesPanel(
  { style, className },
  ref,
) {
  useImperativeHandle(ref, () => ({ triggerNewFolder: () => {} }), []);
  return (
    <div
      data-testid="files-panel"
      tabIndex={0}
      style={style}
      className={`flex flex-col overflow-hidden bg-[var(--color-panel-bg)] border-r border-[var(--color-border)] ${className ?? ''}`}
    />
  );
});
