import { renderHook } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import * as platform from '@/platform';
import type { DocumentCommands } from '@/commands/documentCommands';
import { resetStores } from '@/stores/resetStores';
import { useEditorStore } from '@/stores/editorStore';
import { resetPlatform } from '../../test/fakePlatform';
import { useDocumentCommands } from './useDocumentCommands';

vi.mock('@/platform', () => import('../../test/fakePlatform'));

const dialog = vi.mocked(platform.dialog);
const workspaceCommands = { saveWorkspace: vi.fn(async () => {}), loadWorkspace: vi.fn(async () => {}) };
const showShortcuts = vi.fn();

function tabWith(fields: Parameters<ReturnType<typeof useEditorStore.getState>['updateTab']>[1]): string {
  const editor = useEditorStore.getState();
  const id = editor.addTab({ content: 'x' });
  useEditorStore.getState().updateTab(id, fields);
  return id;
}

beforeEach(() => {
  resetStores();
  resetPlatform();
});

describe('useDocumentCommands', () => {
  it('keeps every handler across renders and calls the latest dialog setter', () => {
    const first = vi.fn();
    const second = vi.fn();
    const isSavingRef = { current: false };
    const { result, rerender } = renderHook(
      ({ show }) => useDocumentCommands({ isSavingRef, workspace: workspaceCommands, showShortcuts: show }),
      { initialProps: { show: first } },
    );
    const before = { ...result.current };
    rerender({ show: second });
    for (const [name, handler] of Object.entries(result.current)) {
      expect(handler, name).toBe(before[name as keyof DocumentCommands]);
    }
    result.current.handleShowShortcuts();
    expect(second).toHaveBeenCalledTimes(1);
    expect(first).not.toHaveBeenCalled();
  });

  it('guards saves with the frame\'s flag', async () => {
    const isSavingRef = { current: true };
    const { result } = renderHook(() =>
      useDocumentCommands({ isSavingRef, workspace: workspaceCommands, showShortcuts }),
    );
    tabWith({ content: 'draft', isDirty: true });
    await result.current.handleSave();
    expect(dialog.save).not.toHaveBeenCalled();
  });
});
